// Reading the status label's pixels: ink, bullets, link colours.
#pragma once

#include <windows.h>

#include <vector>

#include "Screen.h"

struct LabelReading {
  int dark = 0;      // black ink anywhere in the label
  int blue = 0;      // link at rest
  int red = 0;       // link under the pointer
  int textRows = 0;  // separate bands of rows holding ink
  // Isolated dark blobs where list items put their bullets, top to bottom: each one's ink, on
  // the screen, from its leftmost to past its rightmost column and its top to past its bottom row.
  std::vector<RECT> bullets;
};

// `label` is the label's rectangle on the screen.
LabelReading ReadLabel(const Screenshot& shot, const RECT& label);
// Whether two readings found the same: the same counts and the same bullets.
bool SameReading(const LabelReading& a, const LabelReading& b);
// The part of the label right of the list indent, where the link sits.
RECT LinkColumn(const RECT& label);
