// What the clipboard holds as Unicode text.
#include "ClipboardText.h"

#include <windows.h>

// The text is copied while the memory is locked, and the clipboard is closed on every path once it
// has been opened.
std::wstring ClipboardText() {
  if (OpenClipboard(nullptr) == FALSE) {
    return L"(the clipboard could not be opened)";
  }
  std::wstring text = L"(no text on the clipboard)";
  if (const HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(memory))) {
      text = locked;
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return text;
}
