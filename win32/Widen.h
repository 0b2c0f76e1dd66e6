// 8-bit text of a given code page as UTF-16, for the W functions of Windows.
#pragma once

#include <string_view>

#include "core/String.h"

// The bytes read in `codePage` (CP_ACP for the system's own); what cannot be read becomes the
// system's replacement character. Empty for empty text.
pcsc::wstring Widen(unsigned codePage, std::string_view text);
