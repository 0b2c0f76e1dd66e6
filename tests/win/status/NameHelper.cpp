// A process the lookup tests start under a file name of their choosing; it lives until the
// test closes its end of the standard input pipe, or kills it.
#include <windows.h>

int main() {
  // Only the file name matters, so the helper does nothing but wait: ReadFile returns when
  // the writing end goes away, whether the test closed it or the test itself died.
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) {
    return 2;
  }
  char buffer[64];
  DWORD read = 0;
  while (::ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read != 0) {
  }
  return 0;
}
