// Layouts written out as lines of text, so a failed comparison shows which item differs
// (GoogleTest prints code page 949 bytes as escapes).
#pragma once

#include <string>
#include <vector>

#include "ui/htmllabel/HtmlLayout.h"

std::vector<std::string> Describe(const std::vector<TextRun>& runs);
std::vector<std::string> Describe(const std::vector<Bullet>& bullets);
std::vector<std::string> Describe(const std::vector<LinkBox>& boxes);

std::string Describe(const LayoutRect& rect);
