// The status label's flow as plain text: the lines end where the layout's lines end for a tag,
// so what a screen reader says and what the user copies read line for line as the label shows
// them, wrapping aside.
#include "PlainText.h"

#include <cstddef>
#include <utility>

std::vector<pcsc::string> PlainLines(const MarkupFlow& flow) {
  std::vector<pcsc::string> lines;
  pcsc::string line;
  for (const FlowItem& item : flow.items) {
    switch (item.kind) {
      case FlowItem::Kind::Word:
        line += item.text;
        break;
      case FlowItem::Kind::Blank:
        line += ' ';
        break;
      case FlowItem::Kind::ItemStart:
        // As in the layout: a list item starts a line only when the current one holds anything.
        if (line.empty()) {
          break;
        }
        [[fallthrough]];
      case FlowItem::Kind::Break:
      case FlowItem::Kind::ItemEnd:
        lines.push_back(std::exchange(line, pcsc::string()));
        break;
    }
  }
  if (!line.empty()) {
    lines.push_back(std::move(line));
  }
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  std::size_t leading = 0;
  while (leading < lines.size() && lines[leading].empty()) {
    ++leading;
  }
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(leading));
  return lines;
}

pcsc::string JoinLines(const std::vector<pcsc::string>& lines, std::string_view separator) {
  pcsc::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      joined += separator;
    }
    joined += lines[i];
  }
  return joined;
}

pcsc::string CopyText(const MarkupFlow& flow) {
  pcsc::string text = JoinLines(PlainLines(flow), "\r\n");
  for (std::size_t i = 0; i < flow.links.size(); ++i) {
    const pcsc::string& href = flow.links[i].href;
    bool before = false;
    for (std::size_t j = 0; j < i && !before; ++j) {
      before = flow.links[j].href == href;
    }
    if (before) {
      continue;
    }
    if (!text.empty()) {
      text += "\r\n";
    }
    text += href;
  }
  return text;
}
