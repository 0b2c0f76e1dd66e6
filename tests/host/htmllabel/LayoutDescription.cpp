// Layouts written out as lines of text for the label's tests.
#include "StringPrinters.h"
#include "LayoutDescription.h"

#include <gtest/gtest.h>

// Writes a rectangle as "(left,top)-(right,bottom)", the form used in the tests' expected lists.
std::string Describe(const LayoutRect& rect) {
  return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
}

// Writes a run as its position, its link index (-1 for plain text) and its quoted text.
std::string Describe(const TextRun& run) {
  return "at " + std::to_string(run.x) + "," + std::to_string(run.y) + " link " +
         std::to_string(run.link) + " \"" + std::string(run.text) + "\"";
}

std::vector<std::string> Describe(const std::vector<TextRun>& runs) {
  std::vector<std::string> lines;
  lines.reserve(runs.size());
  for (const TextRun& run : runs) {
    lines.push_back(Describe(run));
  }
  return lines;
}

// Only a bullet's box is written out.
std::vector<std::string> Describe(const std::vector<Bullet>& bullets) {
  std::vector<std::string> lines;
  lines.reserve(bullets.size());
  for (const Bullet& bullet : bullets) {
    lines.push_back(Describe(bullet.box));
  }
  return lines;
}

// Writes a link box with the index of the link it belongs to, so two boxes of one wrapped link
// share a number.
std::vector<std::string> Describe(const std::vector<LinkBox>& boxes) {
  std::vector<std::string> lines;
  lines.reserve(boxes.size());
  for (const LinkBox& box : boxes) {
    lines.push_back(Describe(box.box) + " link " + std::to_string(box.link));
  }
  return lines;
}

// Lists each shown link's href once, in order of first appearance. A link split over two runs adds
// its href only when the index changes.
std::vector<std::string> ShownLinks(const MarkupFlow& flow, const LabelLayout& layout) {
  std::vector<std::string> hrefs;
  int last = -1;
  for (const TextRun& run : layout.runs) {
    // Runs come in the flow's order, so a link's runs follow each other.
    if (run.link >= 0 && run.link != last) {
      // at() throws if a run's link index falls outside the flow's list, rather than reading past
      // it.
      hrefs.emplace_back(flow.links.at(static_cast<std::size_t>(run.link)).href);
      last = run.link;
    }
  }
  return hrefs;
}

// The markup is read into a flow and laid out; runs, bullets, link boxes and shown hrefs are then
// compared with the case, each tagged with the case name and part.
void ExpectLayout(const LayoutCase& c, const TextMeasurer& measurer) {
  const MarkupFlow flow = ReadMarkupFlow(c.html);
  const LabelLayout layout = LayOutFlow(flow, measurer, c.box);
  EXPECT_EQ(Describe(layout.runs), c.runs) << c.name << ": runs";
  EXPECT_EQ(Describe(layout.bullets), c.bullets) << c.name << ": bullets";
  EXPECT_EQ(Describe(layout.linkBoxes), c.linkBoxes) << c.name << ": link boxes";
  EXPECT_EQ(ShownLinks(flow, layout), c.links) << c.name << ": links";
}
