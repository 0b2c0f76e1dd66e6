// Comparisons of screen captures: how alike two are, and how much ink a part of one holds.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ScreenCapture.h"
// The share, 0 to 1, of pixels that are equal in two captures of the same size; 0 otherwise.
double SameShare(const ScreenPixels& a, const ScreenPixels& b);

// How many pixels in the rectangle (in the capture's coordinates) differ clearly from the
// colour: the ink of text drawn on it.
int InkPixels(const ScreenPixels& capture, const RECT& area, std::uint32_t background);
