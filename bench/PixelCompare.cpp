// The comparisons of screen captures the start-up bench makes.
#include "PixelCompare.h"

#include <algorithm>
#include <cstdlib>

double SameShare(const ScreenPixels& a, const ScreenPixels& b) {
  // Captures of the same pixel count but a different shape count as unlike, and an empty capture
  // gives 0 instead of a division by zero.
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
    return 0.0;
  }
  std::size_t same = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    same += a.pixels[i] == b.pixels[i] ? 1 : 0;
  }
  return static_cast<double>(same) / static_cast<double>(a.pixels.size());
}

int InkPixels(const ScreenPixels& capture, const RECT& area, std::uint32_t background) {
  const auto channel = [](std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFFu);
  };
  // The rectangle is clipped to the capture; one lying wholly outside leaves the loops empty and
  // gives 0.
  const int left = std::max(0L, area.left);
  const int top = std::max(0L, area.top);
  const int right = std::min(static_cast<long>(capture.width), area.right);
  const int bottom = std::min(static_cast<long>(capture.height), area.bottom);
  int ink = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint32_t pixel = capture.At(x, y);
      // Sum of the red, green and blue differences, 0 to 765: black on 240,240,240 gives 720, ink;
      // a pixel 30 off in each channel gives 90, not.
      const int distance = std::abs(channel(pixel, 16) - channel(background, 16)) +
                           std::abs(channel(pixel, 8) - channel(background, 8)) +
                           std::abs(channel(pixel, 0) - channel(background, 0));
      ink += distance > 96 ? 1 : 0;
    }
  }
  return ink;
}
