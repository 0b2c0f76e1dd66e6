// libFuzzer target: the status label's markup parsing, its flow, layout, hit-testing and plain
// text, for any bytes in labels and fonts of any size. Aborts (a finding) when a layout breaks
// its own promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FixedWidthMeasurer.h"
#include "framework/htmllabel/HtmlLayout.h"
#include "framework/htmllabel/HtmlMarkup.h"
#include "framework/htmllabel/MarkupFlow.h"
#include "framework/htmllabel/PlainText.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

void CheckTokens(std::string_view html) {
  for (const MarkupToken& token : ParseMarkup(html)) {
    if (token.kind == MarkupToken::Kind::Text) {
      Require(!token.text.empty());
      continue;
    }
    Require(LowerAsciiLetters(token.text) == token.text);
    for (const MarkupAttribute& attribute : token.attributes) {
      Require(!attribute.name.empty());
      Require(LowerAsciiLetters(attribute.name) == attribute.name);
      Require(LowerAsciiLetters(attribute.value) == attribute.value);
    }
  }
}

// The flow's one link table: every link has an address in small letters and its text is
// collapsed as a line's is.
void CheckLinks(const MarkupFlow& flow) {
  for (const FlowLink& link : flow.links) {
    Require(!link.href.empty() && LowerAsciiLetters(link.href) == link.href);
    Require(link.text.empty() || (link.text.front() != ' ' && link.text.back() != ' '));
    Require(link.text.find("  ") == std::string::npos);
  }
}

// A list item starts a line: the flow ends the line before every "<li>" that is not at a line's
// start already, so the layout and the plain text need no rule of their own.
void CheckItemsStartLines(const MarkupFlow& flow) {
  bool lineStart = true;
  for (const FlowItem& item : flow.items) {
    Require(item.kind != FlowItem::Kind::ItemStart || lineStart);
    lineStart = item.kind == FlowItem::Kind::Break || item.kind == FlowItem::Kind::ItemEnd;
  }
}

// What screen readers and the clipboard get: collapsed blanks, and a line for each of the flow's
// lines from the first to the last that the label shows something on (a word or a bullet), empty
// where it shows no word.
void CheckPlainText(const MarkupFlow& flow) {
  const std::vector<pcsc::string> lines = PlainLines(flow);
  for (const pcsc::string& line : lines) {
    Require(line.empty() || (line.front() != ' ' && line.back() != ' '));
    Require(line.find("  ") == std::string::npos);
    for (const char c : line) {
      Require(c == ' ' || !IsBlank(c));
    }
  }
  struct FlowLine {
    bool word = false;
    bool bullet = false;
  };
  std::vector<FlowLine> flowLines(1);
  for (const FlowItem& item : flow.items) {
    if (item.kind == FlowItem::Kind::Break || item.kind == FlowItem::Kind::ItemEnd) {
      flowLines.emplace_back();
    } else if (item.kind == FlowItem::Kind::Word) {
      flowLines.back().word = true;
    } else if (item.kind == FlowItem::Kind::ItemStart) {
      flowLines.back().bullet = true;
    }
  }
  std::size_t first = 0;
  while (first < flowLines.size() && !flowLines[first].word && !flowLines[first].bullet) {
    ++first;
  }
  std::size_t end = flowLines.size();
  while (end > first && !flowLines[end - 1].word && !flowLines[end - 1].bullet) {
    --end;
  }
  Require(lines.size() == end - first);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Require(lines[i].empty() == !flowLines[first + i].word);
  }
}

void CheckLayout(const MarkupFlow& flow, const TextMeasurer& measurer, const LayoutBox& box) {
  const LabelLayout layout = LayOutFlow(flow, measurer, box);
  const int linkCount = static_cast<int>(flow.links.size());
  for (const TextRun& run : layout.runs) {
    Require(run.link >= -1 && run.link < linkCount);
    Require(!run.text.empty() && run.text.front() != ' ' && run.text.back() != ' ');
    for (const char c : run.text) {
      Require(c == ' ' || !IsBlank(c));
    }
    // A link's run shows words of that link, as the table that screen readers read has them.
    Require(run.link < 0 || flow.links[static_cast<std::size_t>(run.link)].text.find(run.text) !=
                                std::string::npos);
    Require(run.width >= 0);
    // Only runs that start inside the label are kept, and nothing starts above the margin.
    Require(run.x >= 5 && run.x < box.width && run.y >= 5 && run.y < box.height);
  }
  for (const Bullet& bullet : layout.bullets) {
    Require(bullet.box.left < box.width && bullet.box.top < box.height);
    const int size = box.bulletPoints > 0 ? box.bulletPoints : 0;
    Require(bullet.box.right - bullet.box.left == size && bullet.box.bottom - bullet.box.top == size);
  }
  for (const LinkBox& linkBox : layout.linkBoxes) {
    const LayoutRect& r = linkBox.box;
    Require(linkBox.link >= 0 && linkBox.link < linkCount);
    Require(r.left >= 0 && r.top >= 0 && r.right <= box.width && r.bottom <= box.height);
    Require(r.left < r.right && r.top < r.bottom);
    // Boxes never overlap, so each one's corners answer with its own link.
    Require(LinkAt(layout.linkBoxes, r.left, r.top) == linkBox.link);
    Require(LinkAt(layout.linkBoxes, r.right - 1, r.bottom - 1) == linkBox.link);
  }
  Require(LinkAt(layout.linkBoxes, -1, -1) == -1);
  Require(LinkAt(layout.linkBoxes, box.width, box.height) == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  CheckTokens(html);
  const MarkupFlow flow = ReadMarkupFlow(html);
  CheckLinks(flow);
  CheckItemsStartLines(flow);
  CheckPlainText(flow);

  // The whole input is markup, so the seeds are status texts as they are; its first bytes also
  // choose a font and a label (negative sizes included) for a third layout of the same flow.
  CheckLayout(flow, FixedWidthMeasurer(5, 13), LayoutBox{297, 57, 8});
  CheckLayout(flow, FixedWidthMeasurer(6, 13), LayoutBox{297, 57, 8});
  if (size >= 4) {
    const FixedWidthMeasurer measurer(data[0] % 40 - 4, data[1] % 64 - 2);
    CheckLayout(flow, measurer, LayoutBox{data[2] * 4 - 16, data[3] - 8, (data[1] >> 6) * 8});
  }
  return 0;
}
