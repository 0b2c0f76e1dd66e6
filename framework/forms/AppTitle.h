// The application title the framework derives from the executable's path.
#pragma once

#include <string_view>

#include "core/String.h"

// The file name without its folder, cut at its first full stop. The caller turns every
// character after the first into lower case with the system's rules.
pcsc::wstring TitleStemFromExePath(std::wstring_view exePath);
