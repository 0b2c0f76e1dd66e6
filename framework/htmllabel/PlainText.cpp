// The status label's flow as plain text: the lines end where the layout's lines end for a tag,
// so what a screen reader says and what the user copies read line for line as the label shows
// them, wrapping aside.
#include "PlainText.h"

#include <algorithm>
#include <cstddef>
#include <utility>

std::vector<pcsc::string> PlainLines(const MarkupFlow& flow) {
  struct Line {
    pcsc::string text;
    bool shows = false;  // a word, or a list item's bullet: the label shows something there
  };
  std::vector<Line> lines(1);
  for (const FlowItem& item : flow.items) {
    switch (item.kind) {
      case FlowItem::Kind::Word:
        lines.back().text += item.text;
        lines.back().shows = true;
        break;
      case FlowItem::Kind::Blank:
        lines.back().text += ' ';
        break;
      case FlowItem::Kind::ItemStart:
        // The flow starts every list item on a line of its own.
        lines.back().shows = true;
        break;
      case FlowItem::Kind::Break:
      case FlowItem::Kind::ItemEnd:
        lines.emplace_back();
        break;
    }
  }
  // Only the blank space above and below the text goes: a line the label shows stays.
  const auto shows = [](const Line& line) { return line.shows; };
  const auto first = std::find_if(lines.begin(), lines.end(), shows);
  const auto last = std::find_if(lines.rbegin(), lines.rend(), shows).base();
  std::vector<pcsc::string> texts;
  for (auto line = first; line < last; ++line) {
    texts.push_back(std::move(line->text));
  }
  return texts;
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
