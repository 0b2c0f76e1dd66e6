// TQzHtmlLabel2: measuring with GDI, painting and hit-testing the same layout.
#include "QzHtmlLabel2.h"

#include <shellapi.h>

#include <string_view>

namespace {

constexpr wchar_t kFontName[] = L"MS Sans Serif";
constexpr int kFontPoints = 8;
// Plain text is black, a link is blue, and the link under the pointer is red.
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kHotLinkColour = RGB(255, 0, 0);
// The markup is Korean whatever the system's own code page is.
constexpr UINT kMarkupCodePage = 949;

// The empty case returns early because a zero-length input makes MultiByteToWideChar fail.
// Otherwise the first call sizes the buffer and the second fills it, without any terminator.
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

// The same size for both fonts, set from points and the screen's density; only the underline
// differs. The face name copy stops one short of LF_FACESIZE to keep the terminating zero.
ScopedFont MakeLabelFont(int pixelsPerInch, bool underline) {
  LOGFONTW font{};
  font.lfHeight = PointsToFontHeight(kFontPoints, pixelsPerInch);
  font.lfWeight = FW_NORMAL;
  font.lfUnderline = underline ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  std::wstring_view(kFontName).copy(font.lfFaceName, LF_FACESIZE - 1);
  return ScopedFont(CreateFontIndirectW(&font));
}

// Destroying selected_ puts the DC's previous font back; tmHeight is read while the label font is
// selected.
class GdiMeasurer : public TextMeasurer {
 public:
  GdiMeasurer(HDC dc, HFONT font) : dc_(dc), selected_(dc, font) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    height_ = metrics.tmHeight;
  }
  int TextWidth(std::string_view text) const override {
    const std::wstring wide = DecodeMarkupText(text);
    SIZE size{};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
  }
  int TextHeight() const override { return height_; }

 private:
  HDC dc_;
  SelectedObject selected_;
  int height_ = 0;
};

}  // namespace

// The link font is the plain font underlined, so link runs measure the same as plain text.
TQzHtmlLabel2::TQzHtmlLabel2(TWinControl* parent, const DesignRect& bounds, int pixelsPerInch)
    : TGraphicControl(parent, bounds),
      font_(MakeLabelFont(pixelsPerInch, false)),
      linkFont_(MakeLabelFont(pixelsPerInch, true)) {}

// The inner scope releases the font selection and the screen DC as soon as the layout is measured.
void TQzHtmlLabel2::SetHtml(const std::string& html) {
  html_ = html;
  {
    const WindowDc screen(nullptr);
    const GdiMeasurer measurer(screen.get(), font_.get());
    layout_ = LayOutHtml(html_, measurer, LayoutBox{Bounds().width, Bounds().height, kFontPoints});
  }
  // runTexts_ matches layout_.runs index for index and is decoded once here, so Paint does no
  // decoding.
  runTexts_.clear();
  for (const TextRun& run : layout_.runs) {
    runTexts_.push_back(DecodeMarkupText(run.text));
  }
  // Link indices belong to the old layout, so the hot link is cleared before the repaint.
  hotLink_ = -1;
  Invalidate();
}

void TQzHtmlLabel2::Paint(HDC dc) {
  // Opaque on the parent's colour, so a repaint of the hot link leaves no trace of the old one.
  const RECT area{0, 0, Bounds().width, Bounds().height};
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);

  for (std::size_t i = 0; i < layout_.runs.size(); ++i) {
    const TextRun& run = layout_.runs[i];
    // A run's link is an index into layout_.links; a negative value marks plain text.
    const bool isLink = run.link >= 0;
    // Selected for each run and restored at the end of each pass of the loop.
    const SelectedObject font(dc, isLink ? linkFont_.get() : font_.get());
    SetTextColor(dc, !isLink ? kTextColour : run.link == hotLink_ ? kHotLinkColour : kLinkColour);
    TextOutW(dc, run.x, run.y, runTexts_[i].c_str(), static_cast<int>(runTexts_[i].size()));
  }

  if (!layout_.bullets.empty()) {
    // Stock objects need no deleting; each bullet is an ellipse filled and outlined in black
    // inside its box.
    const SelectedObject brush(dc, GetStockObject(BLACK_BRUSH));
    const SelectedObject pen(dc, GetStockObject(BLACK_PEN));
    for (const Bullet& bullet : layout_.bullets) {
      Ellipse(dc, bullet.box.left, bullet.box.top, bullet.box.right, bullet.box.bottom);
    }
  }
}

// Only a change repaints, so moving within the same link or over plain text causes no repaint.
void TQzHtmlLabel2::SetHotLink(int link) {
  if (link != hotLink_) {
    hotLink_ = link;
    Invalidate();
  }
}

void TQzHtmlLabel2::MouseMove(int x, int y) { SetHotLink(LinkAt(layout_, x, y)); }

void TQzHtmlLabel2::MouseLeave() { SetHotLink(-1); }

// A null cursor lets the parent show its own.
HCURSOR TQzHtmlLabel2::CursorAt(int x, int y) const {
  return LinkAt(layout_, x, y) >= 0 ? LoadCursorW(nullptr, IDC_HAND) : nullptr;
}

void TQzHtmlLabel2::MouseDown(TMouseButton button, int x, int y) {
  // At the press itself, whatever modifier keys are held; the release does nothing.
  if (button != TMouseButton::mbLeft) {
    return;
  }
  const int link = LinkAt(layout_, x, y);
  if (link >= 0) {
    OpenLink(link);
  }
}

void TQzHtmlLabel2::OpenLink(int link) {
  // href is a copy, so a handler that calls SetHtml and replaces layout_ does not change it. An
  // index outside links throws std::out_of_range.
  const std::string href = layout_.links.at(static_cast<std::size_t>(link));
  bool handled = false;
  // A handler that sets handled keeps the shell from opening the link.
  if (OnLinkClicked) {
    OnLinkClicked(this, href, handled);
  }
  if (!handled) {
    // Whether the shell managed is not looked at: there is nothing the label could do about it.
    ShellExecuteA(nullptr, "open", href.c_str(), "", "", SW_SHOWNORMAL);
  }
}
