// TQzHtmlLabel2: measuring with GDI, painting and hit-testing the same layout.
#include "QzHtmlLabel2.h"

#include "LabelFont.h"
#include "win32/SystemLibrary.h"
#include "win32/Widen.h"

namespace {

constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kHotLinkColour = RGB(255, 0, 0);

}  // namespace

// Two fonts of the same size; the underlined one is used for link runs.
TQzHtmlLabel2::TQzHtmlLabel2(TWinControl& parent, const DesignRect& bounds, int pixelsPerInch)
    : TGraphicControl(parent, bounds),
      font_(MakeLabelFont(pixelsPerInch, false)),
      linkFont_(MakeLabelFont(pixelsPerInch, true)) {}

// This is the maker that a design row names. The row is ignored because the label takes no
// caption, and the density comes from the form.
std::unique_ptr<TControl> TQzHtmlLabel2::Create(TWinControl& parent, const ControlDesign& /*row*/,
                                                const DesignRect& bounds,
                                                const FormContext& form) {
  return std::make_unique<TQzHtmlLabel2>(parent, bounds, form.pixelsPerInch);
}

// The inner scope keeps the measuring font selected into the screen DC only while the layout is
// computed.
void TQzHtmlLabel2::SetHtml(const pcsc::string& html) {
  html_ = html;
  {
    const WindowDc screen(nullptr);
    const GdiMeasurer measurer(screen.get(), font_.get());
    layout_ = LayOutHtml(html_, measurer,
                         LayoutBox{Bounds().width, Bounds().height, kLabelFontPoints});
  }
  // Each run is widened once, with the markup's code page, into runTexts_, which matches
  // layout_.runs by index.
  runTexts_.clear();
  for (const TextRun& run : layout_.runs) {
    runTexts_.push_back(Widen(kMarkupCodePage, run.text));
  }
  // The old layout's link indices no longer apply, so no link stays hot.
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
    const bool isLink = run.link >= 0;
    const SelectedObject font(dc, isLink ? linkFont_.get() : font_.get());
    // Plain runs are black; of the link runs, only the one whose link is hot is red, the rest
    // blue.
    SetTextColor(dc, !isLink ? kTextColour : run.link == hotLink_ ? kHotLinkColour : kLinkColour);
    TextOutW(dc, run.x, run.y, runTexts_[i].c_str(), static_cast<int>(runTexts_[i].size()));
  }

  if (!layout_.bullets.empty()) {
    // Black stock brush and pen fill and outline each bullet; stock objects are never deleted.
    const SelectedObject brush(dc, GetStockObject(BLACK_BRUSH));
    const SelectedObject pen(dc, GetStockObject(BLACK_PEN));
    for (const Bullet& bullet : layout_.bullets) {
      Ellipse(dc, bullet.box.left, bullet.box.top, bullet.box.right, bullet.box.bottom);
    }
  }
}

// Repaints only when the hot link really changes; -1 means none.
void TQzHtmlLabel2::SetHotLink(int link) {
  if (link != hotLink_) {
    hotLink_ = link;
    Invalidate();
  }
}

void TQzHtmlLabel2::MouseMove(int x, int y) { SetHotLink(LinkAt(layout_, x, y)); }

void TQzHtmlLabel2::MouseLeave() { SetHotLink(-1); }

// A hand over any link, otherwise null for the parent's cursor.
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
  // A copy, so it survives a handler that replaces the layout; a link index outside links throws
  // std::out_of_range.
  const pcsc::string href = layout_.links.at(static_cast<std::size_t>(link));
  bool handled = false;
  if (OnLinkClicked) {
    OnLinkClicked(this, href, handled);
  }
  if (!handled) {
    // Whether the shell managed is not looked at: there is nothing the label could do about it.
    if (const auto shellExecute = ShellExecuteAtFirstUse()) {
      shellExecute(nullptr, "open", href.c_str(), "", "", SW_SHOWNORMAL);
    }
  }
}
