// The status label's markup as plain text, for screen readers and for copying the window.
// Pure code: the bytes stay in the markup's code page (949); the Windows side decodes them.
#pragma once

#include <string_view>
#include <vector>

#include "core/String.h"
#include "HtmlMarkup.h"

struct PlainLink {
  pcsc::string text;  // what the label shows for the link, blanks collapsed
  pcsc::string href;  // as the markup parser left it: letters A to Z in small letters
};

struct PlainText {
  // One entry per line the markup breaks ("<br>") and per list item, blanks collapsed as the
  // label lays them out; a "<br><br>" keeps its empty line. No empty lines at either end.
  std::vector<pcsc::string> lines;
  // Every link of the markup, in order. The label's layout numbers its links the same way and
  // only stops early when the label is full, so link i here is link i there.
  std::vector<PlainLink> links;
};

PlainText MarkupToPlainText(std::string_view html);
// The same for markup parsed already.
PlainText TokensToPlainText(const std::vector<MarkupToken>& tokens);

// The lines with the separator between them, none after the last.
pcsc::string JoinLines(const std::vector<pcsc::string>& lines, std::string_view separator);

// What the label adds when the user copies the window: its lines, then the address of each link
// on a line of its own (once, however often it is linked), as a help desk needs it to type or
// paste. Lines end in CR LF.
pcsc::string CopyText(const PlainText& plain);
