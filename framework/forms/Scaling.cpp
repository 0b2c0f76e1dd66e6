// Scaling arithmetic of the stored design.
#include "Scaling.h"

#include <cstdint>

int MulDivRound(int number, int numerator, int denominator) {
  // A zero denominator gives -1, as MulDiv does, rather than dividing by zero.
  if (denominator == 0) {
    return -1;
  }
  // A 64-bit product, so number * numerator never overflows before the division.
  const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  const std::int64_t half = (denominator < 0 ? -static_cast<std::int64_t>(denominator)
                                              : static_cast<std::int64_t>(denominator)) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  // The division is done on magnitudes, so it rounds half away from zero. MulDivRound(-5, 1, 2):
  // magnitude 5 + 1 = 6, quotient 3, result -3.
  const std::int64_t magnitude = (product < 0 ? -product : product) + half;
  const std::int64_t quotient =
      magnitude / (denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator);
  return static_cast<int>(negative ? -quotient : quotient);
}

int ScaledFontHeight(int designHeight, int pixelsPerInch) {
  if (pixelsPerInch == kDesignPixelsPerInch) {
    return designHeight;
  }
  return MulDivRound(designHeight, pixelsPerInch, kDesignPixelsPerInch);
}

int PointsToFontHeight(int points, int pixelsPerInch) {
  // For 9 points at 96 dpi: 864 + 36 = 900, divided by 72 is 12, so the result is -12.
  return -MulDivRound(points, pixelsPerInch, 72);
}

DesignRect ScaledRect(const DesignRect& rect, int zeroHeight) {
  if (zeroHeight == kDesignZeroHeight) {
    return rect;
  }
  // For zeroHeight 23, left 10 becomes (230 + 9) / 19 = 12.
  return {MulDivRound(rect.left, zeroHeight, kDesignZeroHeight),
          MulDivRound(rect.top, zeroHeight, kDesignZeroHeight),
          MulDivRound(rect.width, zeroHeight, kDesignZeroHeight),
          MulDivRound(rect.height, zeroHeight, kDesignZeroHeight)};
}
