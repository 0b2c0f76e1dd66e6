// The status label's flow as plain text: the lines end where the layout's lines end for a tag,
// so what a screen reader says and what the user copies read line for line as the label shows
// them, wrapping aside.
#include "PlainText.h"

#include <cstddef>

std::vector<pcsc::string> PlainLines(const MarkupFlow& flow) {
  std::vector<pcsc::string> lines(1);
  // The lines the label shows something on, a word or a list item's bullet, run from `first`
  // to before `end`; only the blank space above and below them goes.
  std::size_t first = 0;
  std::size_t end = 0;
  const auto shows = [&] {
    first = end == 0 ? lines.size() - 1 : first;
    end = lines.size();
  };
  for (const FlowItem& item : flow.items) {
    switch (item.kind) {
      case FlowItem::Kind::Word:
        lines.back() += item.text;
        shows();
        break;
      case FlowItem::Kind::Blank:
        lines.back() += ' ';
        break;
      case FlowItem::Kind::ItemStart:
        // The flow starts every list item on a line of its own.
        shows();
        break;
      case FlowItem::Kind::Break:
      case FlowItem::Kind::ItemEnd:
        lines.emplace_back();
        break;
    }
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(end), lines.end());
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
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
