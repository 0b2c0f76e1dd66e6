// Layout of the status label's flow into positioned runs, bullets and link boxes. Pure code:
// all measuring goes through TextMeasurer, so the host tests use a fake and the label uses GDI.
#pragma once

#include <string_view>
#include <vector>

#include "MarkupFlow.h"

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

// A piece of text drawn with its top-left corner at (x, y), width pixels wide. link is the
// index into MarkupFlow::links of the link it belongs to, or -1.
struct TextRun {
  int x = 0;
  int y = 0;
  pcsc::string text;
  int link = -1;
  int width = 0;
};

// A filled round bullet inside the box.
struct Bullet {
  LayoutRect box;
};

// Where a link can be hit; one link may have several boxes when it wraps. link is the index
// into MarkupFlow::links.
struct LinkBox {
  LayoutRect box;
  int link = -1;
};

struct LabelLayout {
  std::vector<TextRun> runs;
  std::vector<Bullet> bullets;
  std::vector<LinkBox> linkBoxes;  // clipped to the label; boxes wholly outside are dropped
};

struct LayoutBox {
  int width = 0;         // the label's client width
  int height = 0;        // the label's client height: nothing past it is shown
  int bulletPoints = 8;  // the font's size in points, which is also the bullet's diameter
};

// Lays the flow out anew for any measurer and box: the flow holds nothing of either.
LabelLayout LayOutFlow(const MarkupFlow& flow, const TextMeasurer& measurer, const LayoutBox& box);

// The index of the link under (x, y), or -1.
int LinkAt(const std::vector<LinkBox>& linkBoxes, int x, int y);
