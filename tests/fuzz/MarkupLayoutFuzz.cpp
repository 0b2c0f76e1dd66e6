// libFuzzer target: the status label's markup parsing, layout, hit-testing and plain text, for
// any bytes in labels and fonts of any size. Aborts (a finding) when a layout breaks its own promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FixedWidthMeasurer.h"
#include "framework/htmllabel/HtmlLayout.h"
#include "framework/htmllabel/HtmlMarkup.h"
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

// What screen readers and the clipboard get: collapsed blanks, no empty line at either end, and
// the layout's links, numbered as the layout numbers them.
void CheckPlainText(const PlainText& plain, const LabelLayout& layout) {
  for (const pcsc::string& line : plain.lines) {
    Require(line.empty() || (line.front() != ' ' && line.back() != ' '));
    Require(line.find("  ") == std::string::npos);
    for (const char c : line) {
      Require(c == ' ' || !IsBlank(c));
    }
  }
  Require(plain.lines.empty() || (!plain.lines.front().empty() && !plain.lines.back().empty()));
  Require(plain.links.size() >= layout.links.size());
  for (std::size_t i = 0; i < layout.links.size(); ++i) {
    Require(plain.links[i].href == layout.links[i]);
  }
}

void CheckLayout(std::string_view html, const TextMeasurer& measurer, const LayoutBox& box,
                 const PlainText& plain) {
  const LabelLayout layout = LayOutHtml(html, measurer, box);
  CheckPlainText(plain, layout);
  const int linkCount = static_cast<int>(layout.links.size());
  for (const pcsc::string& href : layout.links) {
    Require(!href.empty() && LowerAsciiLetters(href) == href);
  }
  for (const TextRun& run : layout.runs) {
    Require(run.link >= -1 && run.link < linkCount);
    Require(!run.text.empty() && run.text.front() != ' ' && run.text.back() != ' ');
    for (const char c : run.text) {
      Require(c == ' ' || !IsBlank(c));
    }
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
    Require(LinkAt(layout, r.left, r.top) == linkBox.link);
    Require(LinkAt(layout, r.right - 1, r.bottom - 1) == linkBox.link);
  }
  Require(LinkAt(layout, -1, -1) == -1);
  Require(LinkAt(layout, box.width, box.height) == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  CheckTokens(html);
  const PlainText plain = MarkupToPlainText(html);

  // The whole input is markup, so the seeds are status texts as they are; its first bytes also
  // choose a font and a label (negative sizes included) for a third layout.
  CheckLayout(html, FixedWidthMeasurer(5, 13), LayoutBox{297, 57, 8}, plain);
  CheckLayout(html, FixedWidthMeasurer(6, 13), LayoutBox{297, 57, 8}, plain);
  if (size >= 4) {
    const FixedWidthMeasurer measurer(data[0] % 40 - 4, data[1] % 64 - 2);
    CheckLayout(html, measurer, LayoutBox{data[2] * 4 - 16, data[3] - 8, (data[1] >> 6) * 8},
                plain);
  }
  return 0;
}
