// The status label's one font, and measuring its 8-bit markup text with GDI.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "../forms/ScopedGdi.h"
#include "HtmlLayout.h"

// "MS Sans Serif" at 8 points, whatever the window's font.
inline constexpr int kLabelFontPoints = 8;

ScopedFont MakeLabelFont(int pixelsPerInch, bool underline);

// The markup's text as UTF-16: it is code page 949 whatever the system's own code page is.
std::wstring DecodeMarkupText(std::string_view text);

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
