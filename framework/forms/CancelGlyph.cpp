// The cancel picture of a bkCancel button: two crossed strokes with soft edges.
#include "CancelGlyph.h"

#include <algorithm>
#include <cmath>

std::vector<std::uint32_t> CancelGlyphPixels(int size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
  const double margin = size * 0.2;
  // The stroke's half width plus half a pixel, so even at small sizes the stroke still fully
  // covers at least the pixel centres that lie on a diagonal.
  const double halfStroke = size * 0.09 + 0.5;
  const double low = margin;
  const double high = size - margin;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      // The box is the square widened by the half stroke; it cuts the two endless diagonals down
      // to strokes that end just past the corners.
      if (px < low - halfStroke || px > high + halfStroke || py < low - halfStroke ||
          py > high + halfStroke) {
        continue;
      }
      // Distance to each diagonal of the square [low, high]².
      const double d1 = std::fabs((px - low) - (py - low)) / std::sqrt(2.0);
      const double d2 = std::fabs((px - low) + (py - low) - (high - low)) / std::sqrt(2.0);
      // Coverage falls from 1 to 0 as the distance to the nearer diagonal goes from halfStroke -
      // 0.5 to halfStroke + 0.5. For size 20: halfStroke is 2.3, so a centre 2.3 away gets 0.5.
      const double coverage = std::clamp(halfStroke - std::min(d1, d2) + 0.5, 0.0, 1.0);
      if (coverage <= 0.0) {
        continue;
      }
      const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0));
      // Premultiplied: each colour is scaled by alpha, so full coverage gives C8 18 18 and half
      // coverage about half of each.
      const std::uint32_t red = alpha * 0xC8 / 255;
      const std::uint32_t green = alpha * 0x18 / 255;
      const std::uint32_t blue = alpha * 0x18 / 255;
      pixels[static_cast<std::size_t>(y) * size + x] =
          (alpha << 24) | (red << 16) | (green << 8) | blue;
    }
  }
  return pixels;
}
