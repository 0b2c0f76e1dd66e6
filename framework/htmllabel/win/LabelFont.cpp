// The status label's one font, and measuring its 8-bit markup text with GDI.
#include "LabelFont.h"

#include "framework/forms/Scaling.h"
#include "win32/Font.h"
#include "win32/Widen.h"

namespace {
constexpr wchar_t kFontName[] = L"MS Sans Serif";
}  // namespace

ScopedFont MakeLabelFont(int pixelsPerInch, bool underline) {
  return MakeFont(kFontName, PointsToFontHeight(kLabelFontPoints, pixelsPerInch), underline);
}

// The font is selected before the body runs, since selected_ follows dc_, so the height read is
// the label's font's.
GdiMeasurer::GdiMeasurer(HDC dc, HFONT font) : dc_(dc), selected_(dc, font) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  height_ = metrics.tmHeight;
}

int GdiMeasurer::TextWidth(std::string_view text) const {
  // Widened from code page 949 first, so a double-byte character is measured as one glyph drawn,
  // not as two bytes.
  const pcsc::wstring wide = Widen(kMarkupCodePage, text);
  SIZE size{};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}
