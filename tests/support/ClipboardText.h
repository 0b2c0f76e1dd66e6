// What the clipboard holds as Unicode text, for the tests of Ctrl+C.
#pragma once

#include <string>

// The clipboard's CF_UNICODETEXT, or a text in brackets saying why there is none.
std::wstring ClipboardText();
