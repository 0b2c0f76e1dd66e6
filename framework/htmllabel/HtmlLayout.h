// Layout of the status label's markup into positioned runs, bullets and link boxes. Pure code:
// all measuring goes through TextMeasurer, so the host tests use a fake and the label uses GDI.
#pragma once

#include <string_view>
#include <vector>

#include "HtmlMarkup.h"

#include "core/String.h"

// Widths and heights in pixels of 8-bit (code page 949) text in the label's one font.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual int TextWidth(std::string_view text) const = 0;
  virtual int TextHeight() const = 0;
};

struct LayoutRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A piece of text drawn with its top-left corner at (x, y). link is the index into
// LabelLayout::links of the link it belongs to, or -1.
struct TextRun {
  int x = 0;
  int y = 0;
  pcsc::string text;
  int link = -1;
};

// A filled round bullet inside the box.
struct Bullet {
  LayoutRect box;
};

// Where a link can be hit; one link may have several boxes when it wraps.
struct LinkBox {
  LayoutRect box;
  int link = -1;
};

struct LabelLayout {
  std::vector<TextRun> runs;
  std::vector<Bullet> bullets;
  std::vector<pcsc::string> links;  // each link's href, as the markup parser left it
  std::vector<LinkBox> linkBoxes;  // clipped to the label; boxes wholly outside are dropped
};

struct LayoutBox {
  int width = 0;         // the label's client width
  int height = 0;        // the label's client height: nothing past it is shown
  int bulletPoints = 8;  // the font's size in points, which is also the bullet's diameter
};

LabelLayout LayOutHtml(std::string_view html, const TextMeasurer& measurer, const LayoutBox& box);
// The same for markup parsed already, for a caller that reads the tokens for more than layout.
LabelLayout LayOutTokens(const std::vector<MarkupToken>& tokens, const TextMeasurer& measurer,
                         const LayoutBox& box);

// The index of the link under (x, y), or -1.
int LinkAt(const LabelLayout& layout, int x, int y);
