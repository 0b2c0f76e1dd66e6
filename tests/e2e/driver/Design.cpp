// The scaling rule the window must follow, worked out here independently of the program's
// own arithmetic, so that a rounding fault there shows up as a misplaced control.
#include "Design.h"

namespace {

// The system's MulDiv rounds half away from zero, which is the rounding the rule asks for.
int Times(int value, int numerator, int denominator) {
  return MulDiv(value, numerator, denominator);
}

}  // namespace

int WindowFontHeight(int dpi) {
  return dpi == kDesignDpi ? kWindowFontHeight : Times(kWindowFontHeight, dpi, kDesignDpi);
}

Box ScaledBox(const Box& designed, int zeroHeight) {
  if (zeroHeight == kDesignZeroHeight) {
    return designed;
  }
  return {Times(designed.x, zeroHeight, kDesignZeroHeight),
          Times(designed.y, zeroHeight, kDesignZeroHeight),
          Times(designed.width, zeroHeight, kDesignZeroHeight),
          Times(designed.height, zeroHeight, kDesignZeroHeight)};
}
