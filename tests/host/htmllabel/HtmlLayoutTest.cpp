// Line layout with a measurer of 10 pixels per byte and lines 10 pixels high, so that every
// position below can be worked out by hand: a line starts at x 5, holds words up to x 95 in a
// label 100 wide, and the next line starts 10 + 5 pixels lower; 12 + 5 after a line with a
// bullet, which reaches 4 + 8 pixels down.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "StringPrinters.h"
#include "FixedWidthMeasurer.h"
#include "framework/htmllabel/HtmlLayout.h"
#include "LayoutDescription.h"

namespace {

using Case = LayoutCase;

// Width 100, height 100 and a bullet size of 8, so bullets are 8 pixels square; the 20 given later
// yields the box (30,9)-(50,29).
constexpr LayoutBox kBox{100, 100, 8};

// With 10 pixels per byte and a 5-pixel margin, a line holds 9 bytes in a 100-wide label. "abcd
// efgh" is 90 wide, from x 5 to 95, and fits exactly; at width 99 the limit is 94, so "efgh" wraps
// to y 5 + 10 + 5 = 20. A line break on an empty line adds only the 5-pixel gap: "<br>ab" puts ab
// at y 10, and "ab<br><br>cd" puts cd at 5 + 10 + 5 + 5 = 25.
TEST(LayOutHtml, PlacesWordsAndBreaksLines) {
  const Case cases[] = {
      {"empty input", "", kBox, {}, {}, {}, {}},
      {"words on one line share a run", "ab cd", kBox, {"at 5,5 link -1 \"ab cd\""}, {}, {}, {}},
      {"blanks collapse and take no room at a line's ends", "  ab \t\r\n cd  <br>  ef ", kBox,
       {"at 5,5 link -1 \"ab cd\"", "at 5,20 link -1 \"ef\""}, {}, {}, {}},
      {"exact fit at the 5-pixel margin", "abcd efgh", kBox, {"at 5,5 link -1 \"abcd efgh\""},
       {}, {}, {}},
      {"one pixel closer than the margin wraps", "abcd efgh", LayoutBox{99, 100, 8},
       {"at 5,5 link -1 \"abcd\"", "at 5,20 link -1 \"efgh\""}, {}, {}, {}},
      {"a word longer than the line gets a line of its own, whole", "xy abcdefghij kl",
       LayoutBox{60, 100, 8},
       {"at 5,5 link -1 \"xy\"", "at 5,20 link -1 \"abcdefghij\"", "at 5,35 link -1 \"kl\""}, {},
       {}, {}},
      {"a long first word stays on the first line", "abcdefghij", LayoutBox{60, 100, 8},
       {"at 5,5 link -1 \"abcdefghij\""}, {}, {}, {}},
      {"unclosed tag: the text before it is shown", "ab cd<br", kBox,
       {"at 5,5 link -1 \"ab cd\""}, {}, {}, {}},
      {"unclosed quote: the text before it is shown", "ab<a href=\"x>cd</a>", kBox,
       {"at 5,5 link -1 \"ab\""}, {}, {}, {}},
      {"<br> at the end", "ab<br>", kBox, {"at 5,5 link -1 \"ab\""}, {}, {}, {}},
      {"a second <br> adds only the 5-pixel gap", "ab<br><br>cd", kBox,
       {"at 5,5 link -1 \"ab\"", "at 5,25 link -1 \"cd\""}, {}, {}, {}},
      {"<br> on the empty first line", "<br>ab", kBox, {"at 5,10 link -1 \"ab\""}, {}, {}, {}},
      {"stray '<' is text", "a < b", kBox, {"at 5,5 link -1 \"a < b\""}, {}, {}, {}},
      {"a word runs on across unknown tags", "a<b>b</b>c d", kBox,
       {"at 5,5 link -1 \"abc d\""}, {}, {}, {}},
      {"deep nesting of unknown tags", "<x><y><z><w>ab</w></z></y></x>", kBox,
       {"at 5,5 link -1 \"ab\""}, {}, {}, {}},
  };
  const FixedWidthMeasurer measurer(10, 10);
  for (const Case& c : cases) {
    ExpectLayout(c, measurer);
  }
}

// In the wrapped link, "ab " fills x 5 to 35 and "cd" fills 35 to 55, giving the first box. "
// efgh" would end at 105, past 95, so it wraps and gets a box from 5 to 45 at y 20. " ij" then
// starts at 45, putting ij at 55. The link index counts links in document order, and -1 marks
// plain text.
TEST(LayOutHtml, LaysOutLinks) {
  const Case cases[] = {
      {"a link that wraps has two boxes", "ab <a href=\"X\">cd efgh</a> ij", kBox,
       {"at 5,5 link -1 \"ab\"", "at 35,5 link 0 \"cd\"", "at 5,20 link 0 \"efgh\"",
        "at 55,20 link -1 \"ij\""},
       {},
       {"(35,5)-(55,15) link 0", "(5,20)-(45,30) link 0"},
       {"x"}},
      {"the space inside a link is part of its run and box", "<a href=x>ab cd</a>", kBox,
       {"at 5,5 link 0 \"ab cd\""}, {}, {"(5,5)-(55,15) link 0"}, {"x"}},
      {"a word half inside a link wraps as one", "xy ab<a href=q>cd</a>", LayoutBox{60, 100, 8},
       {"at 5,5 link -1 \"xy\"", "at 5,20 link -1 \"ab\"", "at 25,20 link 0 \"cd\""}, {},
       {"(25,20)-(45,30) link 0"}, {"q"}},
      {"<a> without an href, or with an empty one, is no link", "<a>ab</a> <a href=\"\">cd</a>",
       kBox, {"at 5,5 link -1 \"ab cd\""}, {}, {}, {}},
      {"a new <a> ends the open link, </a> ends any", "<a href=p>ab<a href=q>cd</a>ef", kBox,
       {"at 5,5 link 0 \"ab\"", "at 25,5 link 1 \"cd\"", "at 45,5 link -1 \"ef\""}, {},
       {"(5,5)-(25,15) link 0", "(25,5)-(45,15) link 1"}, {"p", "q"}},
      {"href lowercased A to Z, code page 949 pairs left alone",
       "<A HREF=\"HTTP://X/\xB0\x41Z.EXE\">t</A>", kBox, {"at 5,5 link 0 \"t\""}, {},
       {"(5,5)-(15,15) link 0"}, {"http://x/\xB0\x41z.exe"}},
  };
  // The same 10-by-10 measurer, so link boxes are 10 pixels per byte wide and 10 tall.
  const FixedWidthMeasurer measurer(10, 10);
  for (const Case& c : cases) {
    ExpectLayout(c, measurer);
  }
}

// An item's bullet sits 25 in and 4 down from the line start, at (30, y + 4), and its text starts
// at x 55. With an 8-pixel bullet, the line reaches y + 12, so the next line starts 5 lower: 5 +
// 12 + 5 = 22. A 20-pixel bullet reaches 29, so the next line is at 34.
TEST(LayOutHtml, LaysOutListItems) {
  const Case cases[] = {
      {"bullet 25 in and 4 down, text 50 in", "<li>ab</li>cd", kBox,
       {"at 55,5 link -1 \"ab\"", "at 5,22 link -1 \"cd\""}, {"(30,9)-(38,17)"}, {}, {}},
      {"text after a wrap inside an item keeps the indent", "<li>ab cd ef</li>gh",
       LayoutBox{130, 100, 8},
       {"at 55,5 link -1 \"ab cd\"", "at 55,22 link -1 \"ef\"", "at 5,37 link -1 \"gh\""},
       {"(30,9)-(38,17)"}, {}, {}},
      {"<li> after text starts a new line", "ab<li>cd", kBox,
       {"at 5,5 link -1 \"ab\"", "at 55,20 link -1 \"cd\""}, {"(30,24)-(38,32)"}, {}, {}},
      {"a tall bullet makes the line tall; <br> keeps the indent", "<li>ab<br>cd",
       LayoutBox{100, 100, 20}, {"at 55,5 link -1 \"ab\"", "at 55,34 link -1 \"cd\""},
       {"(30,9)-(50,29)"}, {}, {}},
      {"the bullet is the line's first item, so a long word wraps", "<li>abcdefghij", kBox,
       {"at 55,22 link -1 \"abcdefghij\""}, {"(30,9)-(38,17)"}, {}, {}},
      {"a second <li> ends the open item", "<li>ab<li>cd", kBox,
       {"at 55,5 link -1 \"ab\"", "at 55,22 link -1 \"cd\""}, {"(30,9)-(38,17)", "(30,26)-(38,34)"},
       {}, {}},
      {"</li> without <li> ends the line", "ab</li>cd", kBox,
       {"at 5,5 link -1 \"ab\"", "at 5,20 link -1 \"cd\""}, {}, {}, {}},
      {"an empty item is as tall as its bullet", "<li></li>ab", kBox, {"at 5,22 link -1 \"ab\""},
       {"(30,9)-(38,17)"}, {}, {}},
      {"<li> after an empty item starts a line: two bullets", "<li><li>y", kBox,
       {"at 55,22 link -1 \"y\""}, {"(30,9)-(38,17)", "(30,26)-(38,34)"}, {}, {}},
  };
  // The same measurer, so each bullet line's height comes from the bullet, not from the 10-pixel
  // text.
  const FixedWidthMeasurer measurer(10, 10);
  for (const Case& c : cases) {
    ExpectLayout(c, measurer);
  }
}

// A blank next to a tag that starts or ends a line takes no room: the item's text stays at the
// 50-pixel indent and a line's text at the margin, however the markup is spaced.
TEST(LayOutHtml, BlanksAroundLineTagsTakeNoRoom) {
  // Expected when text is followed by an item: ab stays on the first line at the margin, and cd
  // starts the item's line at y 20 with the 50-pixel indent.
  const std::vector<std::string> item = {"at 5,5 link -1 \"ab\"", "at 55,20 link -1 \"cd\""};
  // The bullet for that second line: 30 in and 4 below its y of 20.
  const std::vector<std::string> itemBullet = {"(30,24)-(38,32)"};
  // Expected when an item opens the text: cd at the indent on the bullet line, then ef back at the
  // margin on the line at y 22.
  const std::vector<std::string> afterItem = {"at 55,5 link -1 \"cd\"", "at 5,22 link -1 \"ef\""};
  const Case cases[] = {
      {"blank between <br> and <li>", "ab<br> <li>cd", kBox, item, itemBullet, {}, {}},
      {"blank before <br>", "ab <br><li>cd", kBox, item, itemBullet, {}, {}},
      {"blank before <li>", "ab <li>cd", kBox, item, itemBullet, {}, {}},
      {"blank after <li>", "ab<li> cd", kBox, item, itemBullet, {}, {}},
      {"blanks on both sides of <li>", "ab \t<li>\r\n cd", kBox, item, itemBullet, {}, {}},
      {"blank after <li> on the first line", "<li> cd</li>ef", kBox, afterItem,
       {"(30,9)-(38,17)"}, {}, {}},
      {"blank before </li>", "<li>cd </li>ef", kBox, afterItem, {"(30,9)-(38,17)"}, {}, {}},
      {"blank after </li>", "<li>cd</li> ef", kBox, afterItem, {"(30,9)-(38,17)"}, {}, {}},
      {"blank after <br> inside an item", "<li>cd<br> ef", kBox,
       {"at 55,5 link -1 \"cd\"", "at 55,22 link -1 \"ef\""}, {"(30,9)-(38,17)"}, {}, {}},
      {"blank after <br> before a link item", "ab<br> <li> <a href=x>cd</a>", kBox,
       {"at 5,5 link -1 \"ab\"", "at 55,20 link 0 \"cd\""}, itemBullet,
       {"(55,20)-(75,30) link 0"}, {"x"}},
      {"blanks between words inside an item still count", "<li> cd  ef", LayoutBox{130, 100, 8},
       {"at 55,5 link -1 \"cd ef\""}, {"(30,9)-(38,17)"}, {}, {}},
  };
  // The same measurer, so any blank that took room would shift a run by 10 pixels and show up in
  // the positions.
  const FixedWidthMeasurer measurer(10, 10);
  for (const Case& c : cases) {
    ExpectLayout(c, measurer);
  }
}

// A line is kept only if it starts above the bottom edge. At height 35 the third line would start
// at 35, so it is dropped; at height 25 the line at 20 shows, and its link box is cut to 25. Link
// boxes are cut at the right edge, while bullets stay whole. Text indented to 55 in a 40-wide
// label is dropped, but its bullet is kept.
TEST(LayOutHtml, ShowsOnlyWhatFitsInTheLabel) {
  const Case cases[] = {
      {"a line that starts at the bottom edge is not shown", "ab<br>cd<br>ef",
       LayoutBox{100, 35, 8}, {"at 5,5 link -1 \"ab\"", "at 5,20 link -1 \"cd\""}, {}, {}, {}},
      {"a link cut by the bottom edge keeps the visible part of its box",
       "ab<br><a href=x>cd</a>", LayoutBox{100, 25, 8},
       {"at 5,5 link -1 \"ab\"", "at 5,20 link 0 \"cd\""}, {}, {"(5,20)-(25,25) link 0"}, {"x"}},
      {"a link below the label is not laid out", "ab<br><a href=x>cd</a>",
       LayoutBox{100, 20, 8}, {"at 5,5 link -1 \"ab\""}, {}, {}, {}},
      {"a link past the right edge is cut there", "<a href=x>abcdefgh</a>",
       LayoutBox{40, 100, 8}, {"at 5,5 link 0 \"abcdefgh\""}, {}, {"(5,5)-(40,15) link 0"},
       {"x"}},
      {"a bullet cut by the bottom edge stays whole", "ab<li>cd", LayoutBox{100, 30, 8},
       {"at 5,5 link -1 \"ab\"", "at 55,20 link -1 \"cd\""}, {"(30,24)-(38,32)"}, {}, {}},
      {"text indented past a narrow label is dropped", "<li>ab", LayoutBox{40, 100, 8}, {},
       {"(30,9)-(38,17)"}, {}, {}},
      {"a label of no size shows nothing", "ab<li><a href=x>c</a>", LayoutBox{0, 0, 8}, {}, {},
       {}, {}},
  };
  // The same measurer as the other layout tests.
  const FixedWidthMeasurer measurer(10, 10);
  for (const Case& c : cases) {
    ExpectLayout(c, measurer);
  }
}

// A measurer that answers the same for any text, however absurd.
class ConstantMeasurer : public TextMeasurer {
 public:
  // Returns the same width for any text, so word length no longer affects layout.
  ConstantMeasurer(int width, int height) : width_(width), height_(height) {}
  int TextWidth(std::string_view) const override { return width_; }
  int TextHeight() const override { return height_; }

 private:
  int width_;
  int height_;
};

// Each case runs the same markup through a measurer whose answers ignore the text.
TEST(LayOutHtml, SurvivesMeasurersThatAnswerNonsense) {
  const std::string html = "<a href=x>ab cd</a><li>ef";
  {
    // Sums saturate instead of overflowing: the second word wraps to a line far below.
    const ConstantMeasurer huge(INT_MAX, INT_MAX);
    // "ab" is placed at 5,5, and its link box is cut to the label's 100 by 100. Every later word
    // lands below the label and is not shown.
    const Case c{"every text as wide and tall as an int holds", html, kBox,
                 {"at 5,5 link 0 \"ab\""}, {}, {"(5,5)-(100,100) link 0"}, {"x"}};
    ExpectLayout(c, huge);
  }
  {
    // Negative answers count as nothing: the words and the bullet line share no height.
    const ConstantMeasurer negative(-7, -3);
    // With widths and height counted as 0, "ab cd" shares one run. The next line starts at 5 + 0 +
    // 5 = 10, its bullet at 14 to 22, and there are no link boxes.
    const Case c{"negative widths and height", html, kBox,
                 {"at 5,5 link 0 \"ab cd\"", "at 55,10 link -1 \"ef\""}, {"(30,14)-(38,22)"}, {},
                 {"x"}};
    ExpectLayout(c, negative);
  }
}

// Boxes include their left and top edges and exclude their right and bottom edges, so the last
// pixel inside the first box is (54,14).
TEST(LinkAt, FindsTheLinkUnderAPointInsideItsBoxesOnly) {
  // Boxes (35,5)-(55,15) and (5,20)-(45,30), as in the wrapped link above; right and bottom
  // edges are outside.
  const FixedWidthMeasurer measurer(10, 10);
  // The layout is built from the same markup and box as the wrapped-link case, so its two link
  // boxes are known.
  const LabelLayout layout =
      LayOutFlow(ReadMarkupFlow("ab <a href=x>cd efgh</a> ij"), measurer, kBox);
  struct Point {
    const char* name;
    int x;
    int y;
    int expected;
  } const points[] = {
      {"top-left corner of the first box", 35, 5, 0},
      {"last pixel of the first box", 54, 14, 0},
      {"just left of the first box", 34, 5, -1},
      {"its right edge", 55, 5, -1},
      {"its bottom edge", 35, 15, -1},
      {"just above it", 40, 4, -1},
      {"over the plain word before it", 10, 8, -1},
      {"in the line gap between the boxes", 10, 17, -1},
      {"top-left corner of the second box", 5, 20, 0},
      {"last pixel of the second box", 44, 29, 0},
      {"its right edge, in the space before the plain word", 45, 25, -1},
      {"over the plain word after it", 60, 25, -1},
      {"outside the label", -1, -1, -1},
  };
  for (const Point& p : points) {
    // LinkAt returns the link index of the box under the point, or -1 when no box holds it.
    EXPECT_EQ(LinkAt(layout.linkBoxes, p.x, p.y), p.expected) << p.name;
  }
  // With no boxes at all, any point gives -1.
  EXPECT_EQ(LinkAt({}, 0, 0), -1) << "empty layout";
}

}  // namespace
