// The three status texts in the label's designed size, 297 x 57, with a measurer of 5 pixels
// per byte (a Hangul syllable 10) and 13-pixel lines, close to "MS Sans Serif" 8 points at 96
// dpi; and with 6 pixels per byte, where the longer lines wrap and the link falls off the
// bottom.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "LowercaseHost.h"
#include "StringPrinters.h"
#include "DownloadHost.h"
#include "FixedWidthMeasurer.h"
#include "framework/htmllabel/HtmlLayout.h"
#include "LayoutDescription.h"
#include "status/StatusTexts.h"

namespace {

constexpr LayoutBox kLabel{297, 57, 8};

// The bytes of text between the end of `from` and the next `to`.
std::string Between(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t start = text.find(from) + from.size();
  return std::string(text.substr(start, text.find(to, start) - start));
}

std::string RunLine(int x, int y, int link, const std::string& text) {
  return Describe(TextRun{x, y, pcsc::string(text), link, 0});
}


TEST(StatusTextLayout, EachTextAsTheLabelShowsIt) {
  const std::string running(RunningText());
  const std::string missing(MissingText(true));
  const std::string firstRunning = running.substr(0, running.find("<br>"));
  const std::string secondRunning = running.substr(running.find("<br>") + 4);
  const std::string sentence = missing.substr(0, missing.find("<br>"));
  const std::string item = Between(missing, "<li>", "</li>");
  const std::string itemHead = item.substr(0, item.rfind(' '));
  const std::string itemLastWord = item.substr(item.rfind(' ') + 1);
  const std::string linkText = "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xB8\xB5\xC5\xA9";  // 다운로드 링크

  struct Case {
    int byteWidth;
    LayoutCase expected;
  } const cases[] = {
      {5, {"running text: two lines, 13 + 5 apart", running, kLabel,
       {RunLine(5, 5, -1, firstRunning), RunLine(5, 23, -1, secondRunning)}, {}, {}, {}}},
      // The sentence, a line break, an empty line worth the 5-pixel gap, then two items. The
      // second item's line starts at 46, so its link is cut at 57 and its bullet drawn whole.
      {5, {"missing text, 64-bit", missing, kLabel,
       {RunLine(5, 5, -1, sentence), RunLine(55, 28, -1, item), RunLine(55, 46, 0, linkText)},
       {"(30,32)-(38,40)", "(30,50)-(38,58)"},
       {"(55,46)-(120,57) link 0"},
       {"http://" + LowercaseHost(kDownloadHost) + "/swdownload/sep_14.2_64bit.exe"}}},
      {5, {"missing text, 32-bit", std::string(MissingText(false)), kLabel,
       {RunLine(5, 5, -1, sentence), RunLine(55, 28, -1, item), RunLine(55, 46, 0, linkText)},
       {"(30,32)-(38,40)", "(30,50)-(38,58)"},
       {"(55,46)-(120,57) link 0"},
       {"http://" + LowercaseHost(kDownloadHost) + "/swdownload/sep_14.2_32bit.exe"}}},
      // The second line would end at 293, one pixel past the margin: its last word wraps.
      {6, {"running text, wider font", running, kLabel,
       {RunLine(5, 5, -1, firstRunning),
        RunLine(5, 23, -1, secondRunning.substr(0, secondRunning.rfind(' '))),
        RunLine(5, 41, -1, secondRunning.substr(secondRunning.rfind(' ') + 1))},
       {}, {}, {}}},
      // The item's last word wraps under its text, not under the bullet, and the link item
      // would start at 64, below the label.
      {6, {"missing text, wider font", missing, kLabel,
       {RunLine(5, 5, -1, sentence), RunLine(55, 28, -1, itemHead), RunLine(55, 46, -1, itemLastWord)},
       {"(30,32)-(38,40)"}, {}, {}}},
  };
  for (const Case& c : cases) {
    ExpectLayout(c.expected, FixedWidthMeasurer(c.byteWidth, 13));
  }
}

TEST(StatusTextLayout, TheLinkOpensInSmallLettersWhereverItIsPressed) {
  const FixedWidthMeasurer measurer(5, 13);
  const MarkupFlow flow = ReadMarkupFlow(MissingText(true));
  const LabelLayout layout = LayOutFlow(flow, measurer, kLabel);
  const std::vector<LinkBox>& boxes = layout.linkBoxes;
  ASSERT_EQ(flow.links.size(), 1u);
  EXPECT_EQ(LinkAt(boxes, 55, 46), 0) << "first pixel of the link";
  EXPECT_EQ(LinkAt(boxes, 119, 56), 0) << "last visible pixel of the link";
  EXPECT_EQ(LinkAt(boxes, 87, 57), -1) << "below the label's bottom";
  EXPECT_EQ(LinkAt(boxes, 34, 52), -1) << "on the bullet";
  EXPECT_EQ(LinkAt(boxes, 100, 30), -1) << "on the first item's text";
  EXPECT_EQ(flow.links[0].href.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
      << flow.links[0].href;
}

}  // namespace
