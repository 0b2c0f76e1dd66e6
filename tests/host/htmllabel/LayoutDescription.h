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
// writes it.
struct LayoutCase {
  const char* name;
  std::string html;
  LayoutBox box;
  std::vector<std::string> runs;
  std::vector<std::string> bullets;
  std::vector<std::string> linkBoxes;
  std::vector<std::string> links;
};

// Lays the case out with the measurer and compares each part, naming the case on failure.
void ExpectLayout(const LayoutCase& c, const TextMeasurer& measurer);
