// The status label's flow as plain text, for screen readers and for copying the window.
// Pure code: the bytes stay in the markup's code page (949); the Windows side decodes them.
#pragma once

#include <string_view>
#include <vector>

#include "core/String.h"
#include "MarkupFlow.h"

// One entry per line the markup breaks ("<br>") and per list item, with the flow's blanks as
// spaces; a "<br><br>" keeps its empty line, and a list item without text is an empty line, as
// the label shows its bullet. No line at either end that the label leaves blank.
std::vector<pcsc::string> PlainLines(const MarkupFlow& flow);

// The lines with the separator between them, none after the last.
pcsc::string JoinLines(const std::vector<pcsc::string>& lines, std::string_view separator);

// What the label adds when the user copies the window: its lines, then the address of each link
// on a line of its own (once, however often it is linked), as a help desk needs it to type or
// paste. Lines end in CR LF.
pcsc::string CopyText(const MarkupFlow& flow);
