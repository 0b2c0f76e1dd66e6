// Pixels of a rectangle of the screen, read with BitBlt from the screen DC (the one way of
// reading another program's window that works under Wine).
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows from the top

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Empty when the rectangle is empty or the screen cannot be read.
ScreenPixels CaptureScreen(const RECT& rect);

// The share, 0 to 1, of pixels that are equal in two captures of the same size; 0 otherwise.
double SameShare(const ScreenPixels& a, const ScreenPixels& b);

// How many pixels in the rectangle (in the capture's coordinates) differ clearly from the
// colour: the ink of text drawn on it.
int InkPixels(const ScreenPixels& capture, const RECT& area, std::uint32_t background);
