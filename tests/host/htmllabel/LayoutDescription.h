// Layouts written out as lines of text, so a failed comparison shows which item differs
// (GoogleTest prints code page 949 bytes as escapes), and the check of one layout case.
#pragma once

#include <string>
#include <vector>

#include "framework/htmllabel/HtmlLayout.h"

std::string Describe(const TextRun& run);
std::vector<std::string> Describe(const std::vector<TextRun>& runs);
std::vector<std::string> Describe(const std::vector<Bullet>& bullets);
std::vector<std::string> Describe(const std::vector<LinkBox>& boxes);

std::string Describe(const LayoutRect& rect);

// One layout case: markup in a box, and what the layout must hold, each part as Describe
// writes it; links are the hrefs of the links whose text the layout shows, in order.
struct LayoutCase {
  const char* name;
  std::string html;
  LayoutBox box;
  std::vector<std::string> runs;
  std::vector<std::string> bullets;
  std::vector<std::string> linkBoxes;
  std::vector<std::string> links;
};

// The hrefs of the flow's links that have runs in the layout, in order.
std::vector<std::string> ShownLinks(const MarkupFlow& flow, const LabelLayout& layout);

// Reads the case's flow, lays it out with the measurer and compares each part, naming the case
// on failure.
void ExpectLayout(const LayoutCase& c, const TextMeasurer& measurer);
