// The label is windowless, so all that can be known of it is what it paints.
#include "Label.h"

#include <algorithm>

#include "Design.h"

namespace {

bool DarkIn(const Screenshot& shot, int y, int left, int right) {
  for (int x = left; x < right; ++x) {
    if (IsDark(shot.At(x, y))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool SameReading(const LabelReading& a, const LabelReading& b) {
  return a.dark == b.dark && a.blue == b.blue && a.red == b.red && a.textRows == b.textRows &&
         std::equal(a.bullets.begin(), a.bullets.end(), b.bullets.begin(), b.bullets.end(),
                    [](const RECT& x, const RECT& y) { return EqualRect(&x, &y) != FALSE; });
}

RECT LinkColumn(const RECT& label) {
  return {label.left + kListIndent, label.top, label.right, label.bottom};
}

LabelReading ReadLabel(const Screenshot& shot, const RECT& label) {
  LabelReading reading;
  reading.dark = shot.Count(label, IsDark);
  reading.blue = shot.Count(label, IsBlue);
  reading.red = shot.Count(label, IsRed);

  // Lines are 5 blank rows apart at least; a glyph may leave a blank row inside its own line.
  int blankRun = kMargin;
  for (int y = label.top; y < label.bottom; ++y) {
    if (DarkIn(shot, y, label.left, label.right)) {
      if (blankRun >= 3) {
        ++reading.textRows;
      }
      blankRun = 0;
    } else {
      ++blankRun;
    }
  }

  // A bullet row has ink in the bullet's columns and none elsewhere in the item's 50 pixels.
  const int bandLeft = label.left + kBulletLeft - 1;
  const int bandRight = label.left + kBulletLeft + kBulletSize + 1;
  bool inBullet = false;
  int top = 0;
  int left = 0;
  int right = 0;
  // A lone stroke of a glyph can pass the test for a row or two; a bullet is a round blob.
  auto finish = [&](int bottom) {
    if (bottom - top < 4 || right - left < kBulletSize - 2) {
      return;
    }
    reading.bullets.push_back(RECT{left, top, right, bottom});
  };
  for (int y = label.top; y < label.bottom; ++y) {
    const bool bullet = DarkIn(shot, y, bandLeft, bandRight) &&
                        !DarkIn(shot, y, label.left, bandLeft) &&
                        !DarkIn(shot, y, bandRight, label.left + kListIndent);
    if (bullet) {
      if (!inBullet) {
        top = y;
        left = bandRight;
        right = bandLeft;
      }
      for (int x = bandLeft; x < bandRight; ++x) {
        if (IsDark(shot.At(x, y))) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
      }
    } else if (inBullet) {
      finish(y);
    }
    inBullet = bullet;
  }
  if (inBullet) {
    finish(label.bottom);
  }
  return reading;
}
