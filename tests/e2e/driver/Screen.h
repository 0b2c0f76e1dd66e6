// What the screen shows, read back with BitBlt from the screen DC.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb {
  std::uint8_t r, g, b;
};

// Colour classes the checks look for; the thresholds leave room for anti-aliased edges.
bool IsDark(Rgb c);  // text and bullets: black ink
bool IsBlue(Rgb c);  // a link at rest
bool IsRed(Rgb c);   // a link under the pointer, or the stop icon

class Screenshot {
 public:
  // The whole screen (the Wine desktop) as it is now.
  static Screenshot Take();

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const;
  // Pixels of `area` (screen coordinates) that satisfy `test`.
  int Count(const RECT& area, const std::function<bool(Rgb)>& test) const;
  // The centre of those pixels; false if there are none.
  bool Centre(const RECT& area, const std::function<bool(Rgb)>& test, POINT& centre) const;
  // A 24-bit BMP of `area`, or of the whole screen when `area` is empty.
  bool SaveBmp(const std::wstring& path, const RECT& area = {}) const;
  // True if `area` holds the same pixels here and in `other` (same size required).
  bool SameAs(const Screenshot& other, const RECT& area, const RECT& otherArea) const;
  // A BMP written by SaveBmp, read back as a screenshot of its own size.
  static bool LoadBmp(const std::wstring& path, Screenshot& into);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB, top row first
};
