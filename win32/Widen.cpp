// 8-bit text of a given code page as UTF-16.
#include "Widen.h"

#include <windows.h>

pcsc::wstring Widen(unsigned codePage, std::string_view text) {
  if (text.empty()) {
    return pcsc::wstring();
  }
  const int size = static_cast<int>(text.size());
  // The first call, without a buffer, only asks for the UTF-16 length; zero or less means the
  // conversion failed, and empty text is answered.
  const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  if (length <= 0) {
    return pcsc::wstring();
  }
  pcsc::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
  return wide;
}
