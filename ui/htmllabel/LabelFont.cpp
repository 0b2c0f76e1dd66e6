// The status label's one font, and measuring its 8-bit markup text with GDI.
#include "LabelFont.h"

#include "../forms/Scaling.h"

namespace {
constexpr wchar_t kFontName[] = L"MS Sans Serif";
constexpr UINT kMarkupCodePage = 949;
}  // namespace

// Both label fonts differ only in their underline. The face name is copied up to LF_FACESIZE - 1
// characters, so the zeroed structure keeps its terminator, and DEFAULT_CHARSET leaves the choice
// of character set to the font mapper.
ScopedFont MakeLabelFont(int pixelsPerInch, bool underline) {
  LOGFONTW font{};
  font.lfHeight = PointsToFontHeight(kLabelFontPoints, pixelsPerInch);
  font.lfWeight = FW_NORMAL;
  font.lfUnderline = underline ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  std::wstring_view(kFontName).copy(font.lfFaceName, LF_FACESIZE - 1);
  return ScopedFont(CreateFontIndirectW(&font));
}

// The first call, with no buffer, returns the length needed and the second fills it. The input's
// size is given, so no terminator is converted or added. Empty text returns early because a
// zero-length input makes the call fail.
std::wstring DecodeMarkupText(std::string_view text) {
  if (text.empty()) {
    return std::wstring();
  }
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(kMarkupCodePage, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kMarkupCodePage, 0, text.data(), size, wide.data(), length);
  return wide;
}

// selected_ is declared after dc_, so it is built once dc_ is set. It keeps the font selected, so
// the height and widths are those of the font.
GdiMeasurer::GdiMeasurer(HDC dc, HFONT font) : dc_(dc), selected_(dc, font) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc_, &metrics);
  height_ = metrics.tmHeight;
}

// The width is measured on the decoded text, so a multibyte character is measured as one glyph.
int GdiMeasurer::TextWidth(std::string_view text) const {
  const std::wstring wide = DecodeMarkupText(text);
  SIZE size{};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}
