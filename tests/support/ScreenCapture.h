// Pixels of a rectangle of the screen, read with BitBlt from the screen DC: the one way of
// reading another program's window that works under Wine (PrintWindow gives black bitmaps).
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
