// Putting text on the clipboard, as the system's own dialogs do for Ctrl+C.
#pragma once

#include <windows.h>

#include <string_view>

// Replaces what the clipboard holds with the text as CF_UNICODETEXT, the window `owner` its
// owner. False when the clipboard could not be had or there was no memory for the text.
bool PutUnicodeText(HWND owner, std::wstring_view text);
