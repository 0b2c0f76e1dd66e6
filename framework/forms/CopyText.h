// The text a form puts on the clipboard when the user presses Ctrl+C, laid out as the system's
// message boxes lay out theirs, so a help desk reads it as it reads those.
#pragma once

#include <string_view>
#include <vector>

#include "core/String.h"

// The caption between lines of dashes, then each non-empty part on lines of its own, then a
// closing line of dashes. Lines end in CR LF, the clipboard's own line ends.
pcsc::wstring FormCopyText(std::wstring_view caption, const std::vector<pcsc::wstring>& parts);
