// Making the fonts the windows draw with.
#pragma once

#include <windows.h>

#include <string_view>

#include "ScopedWin.h"

// A regular font of the given face and height (negative: the character height in pixels) in the
// default character set, underlined when asked.
ScopedFont MakeFont(std::wstring_view face, int height, bool underline = false);
