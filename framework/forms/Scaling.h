// Scaling arithmetic of the stored design: fonts by screen density, then controls by the new
// height of "0" in the window font.
#pragma once

// The design is stored for this screen density...
inline constexpr int kDesignPixelsPerInch = 96;
// ...and for this height, in pixels, of the character "0" in the window font.
inline constexpr int kDesignZeroHeight = 19;

// number * numerator / denominator, rounded half away from zero, as the system's MulDiv does;
// -1 for a zero denominator.
int MulDivRound(int number, int numerator, int denominator);

// The window font's height at the given screen density.
int ScaledFontHeight(int designHeight, int pixelsPerInch);

// A font size in points turned into a character height in pixels (negative: the em height).
int PointsToFontHeight(int points, int pixelsPerInch);

struct DesignRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DesignRect& other) const {
    return left == other.left && top == other.top && width == other.width &&
           height == other.height;
  }
};

// A control's place and size after the font changed the height of "0" to zeroHeight.
DesignRect ScaledRect(const DesignRect& rect, int zeroHeight);
