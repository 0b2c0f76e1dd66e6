// UTF-16 text as UTF-8.
#include "Utf8.h"

#include <windows.h>

// Two calls: the first, with no buffer, gives the byte count, and the second converts into a
// string of that size. The explicit length means no terminator is converted or stored.
std::string Utf8(std::wstring_view text) {
  // An empty text returns at once, since the size query would not succeed on a length of 0.
  if (text.empty()) {
    return std::string();
  }
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}
