// The status label's one font, and measuring its 8-bit markup text with GDI.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "win32/ScopedWin.h"
#include "framework/htmllabel/HtmlLayout.h"

// "MS Sans Serif" at 8 points, whatever the window's font.
inline constexpr int kLabelFontPoints = 8;

// The label's font at the screen's density; links are drawn underlined.
ScopedFont MakeLabelFont(int pixelsPerInch, bool underline);

// The markup's code page, whatever the system's own is.
inline constexpr unsigned kMarkupCodePage = 949;

// Measures with a font selected into a DC for as long as the measurer lives.
class GdiMeasurer : public TextMeasurer {
 public:
  GdiMeasurer(HDC dc, HFONT font);
  int TextWidth(std::string_view text) const override;
  int TextHeight() const override { return height_; }

 private:
  HDC dc_;
  SelectedObject selected_;
  int height_ = 0;
};
