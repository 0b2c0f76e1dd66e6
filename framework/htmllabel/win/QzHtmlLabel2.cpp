// TQzHtmlLabel2: the markup read once into a flow; measuring with GDI, painting and
// hit-testing the flow's layout; its plain text for screen readers and the clipboard.
#include "QzHtmlLabel2.h"

#include <oleacc.h>

#include <algorithm>
#include <utility>

#include "LabelColours.h"
#include "LabelFont.h"
#include "framework/htmllabel/PlainText.h"
#include "win32/ShellOpen.h"
#include "win32/Widen.h"

namespace {

// The part numbers in AccessibleParts: the text, then the links.
constexpr std::size_t kTextPart = 0;
constexpr std::size_t kFirstLinkPart = 1;

}  // namespace

TQzHtmlLabel2::TQzHtmlLabel2(TWinControl& parent, const DesignRect& bounds, int pixelsPerInch)
    : TGraphicControl(parent, bounds),
      font_(MakeLabelFont(pixelsPerInch, false)),
      linkFont_(MakeLabelFont(pixelsPerInch, true)) {}

std::unique_ptr<TControl> TQzHtmlLabel2::Create(TWinControl& parent, const ControlDesign& /*row*/,
                                                const DesignRect& bounds,
                                                const FormContext& form) {
  return std::make_unique<TQzHtmlLabel2>(parent, bounds, form.pixelsPerInch);
}

void TQzHtmlLabel2::SetHtml(const pcsc::string& html) {
  html_ = html;
  const std::size_t linksBefore = flow_.links.size();
  flow_ = ReadMarkupFlow(html_);
  LayOut();
  hotLink_ = -1;
  Invalidate();
  NotifyAccessible(EVENT_OBJECT_NAMECHANGE, kTextPart);
  if (flow_.links.size() != linksBefore) {
    NotifyAccessible(EVENT_OBJECT_REORDER, kWholeWindow);
  }
  PartsChanged();
}

void TQzHtmlLabel2::ChangeScale(const DesignRect& bounds, const FormContext& form) {
  TGraphicControl::ChangeScale(bounds, form);
  font_ = MakeLabelFont(form.pixelsPerInch, false);
  linkFont_ = MakeLabelFont(form.pixelsPerInch, true);
  LayOut();
}

void TQzHtmlLabel2::LayOut() {
  LabelLayout laidOut;
  {
    const WindowDc screen(nullptr);
    const GdiMeasurer measurer(screen.get(), font_.get());
    laidOut = LayOutFlow(flow_, measurer,
                         LayoutBox{Bounds().width, Bounds().height, kLabelFontPoints});
  }
  layout_.runs.clear();
  for (const TextRun& run : laidOut.runs) {
    layout_.runs.push_back(DrawnRun{run.x, run.y, run.link, Widen(kMarkupCodePage, run.text)});
  }
  layout_.bullets = std::move(laidOut.bullets);
  layout_.linkBoxes = std::move(laidOut.linkBoxes);
}

void TQzHtmlLabel2::Paint(HDC dc) {
  // Opaque on the parent's colour, so a repaint of the hot link leaves no trace of the old one.
  const RECT area{0, 0, Bounds().width, Bounds().height};
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  const LabelColours colours = ColoursFor(HighContrastOn());

  for (const DrawnRun& run : layout_.runs) {
    const bool isLink = run.link >= 0;
    const SelectedObject font(dc, isLink ? linkFont_.get() : font_.get());
    SetTextColor(dc, !isLink                ? colours.text
                     : run.link == hotLink_ ? colours.hotLink
                                            : colours.link);
    TextOutW(dc, run.x, run.y, run.text.c_str(), static_cast<int>(run.text.size()));
  }

  // The focused link's boxes in the system's dotted rectangle, unless the window hides focus
  // cues until the keyboard is used.
  const LRESULT cues =
      SendMessageW(GetAncestor(Parent()->Handle(), GA_ROOT), WM_QUERYUISTATE, 0, 0);
  if ((cues & UISF_HIDEFOCUS) == 0) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    for (const LinkBox& box : layout_.linkBoxes) {
      if (PartFocused(kFirstLinkPart + static_cast<std::size_t>(box.link))) {
        const RECT rect{box.box.left, box.box.top, box.box.right, box.box.bottom};
        DrawFocusRect(dc, &rect);
      }
    }
  }

  if (!layout_.bullets.empty()) {
    // Filled and outlined in the text's colour: black as the stock black brush and pen draw it,
    // or the scheme's text colour.
    const SelectedObject brush(dc, GetStockObject(DC_BRUSH));
    const SelectedObject pen(dc, GetStockObject(DC_PEN));
    SetDCBrushColor(dc, colours.text);
    SetDCPenColor(dc, colours.text);
    for (const Bullet& bullet : layout_.bullets) {
      Ellipse(dc, bullet.box.left, bullet.box.top, bullet.box.right, bullet.box.bottom);
    }
  }
}

void TQzHtmlLabel2::SetHotLink(int link) {
  if (link != hotLink_) {
    hotLink_ = link;
    Invalidate();
  }
}

void TQzHtmlLabel2::MouseMove(int x, int y) { SetHotLink(LinkAt(layout_.linkBoxes, x, y)); }

void TQzHtmlLabel2::MouseLeave() { SetHotLink(-1); }

HCURSOR TQzHtmlLabel2::CursorAt(int x, int y) const {
  return LinkAt(layout_.linkBoxes, x, y) >= 0 ? LoadCursorW(nullptr, IDC_HAND) : nullptr;
}

void TQzHtmlLabel2::MouseDown(int x, int y) {
  // At the press itself, whatever modifier keys are held; the release does nothing.
  const int link = LinkAt(layout_.linkBoxes, x, y);
  if (link >= 0) {
    OpenLink(link);
  }
}

std::vector<TAccessiblePart> TQzHtmlLabel2::AccessibleParts() const {
  std::vector<TAccessiblePart> parts;
  parts.push_back({ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_READONLY,
                   Widen(kMarkupCodePage, JoinLines(PlainLines(flow_), "\r\n")), {},
                   RECT{0, 0, Bounds().width, Bounds().height}, nullptr});
  for (std::size_t i = 0; i < flow_.links.size(); ++i) {
    const FlowLink& link = flow_.links[i];
    // All its boxes when it wraps; none when the label had no room left to show it.
    RECT bounds{};
    for (const LinkBox& box : layout_.linkBoxes) {
      if (box.link == static_cast<int>(i)) {
        const RECT part{box.box.left, box.box.top, box.box.right, box.box.bottom};
        UnionRect(&bounds, &bounds, &part);
      }
    }
    long state = STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE;
    if (static_cast<int>(i) == hotLink_) {
      state |= STATE_SYSTEM_HOTTRACKED;
    }
    if (PartFocused(kFirstLinkPart + i)) {
      state |= STATE_SYSTEM_FOCUSED;
    }
    if (bounds.right <= bounds.left) {
      state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    }
    // A link without text of its own is read by its address. "Jump" is the name Windows' own
    // links give their action; screen readers offer it by that name.
    parts.push_back({ROLE_SYSTEM_LINK, state,
                     Widen(kMarkupCodePage, link.text.empty() ? link.href : link.text),
                     Widen(kMarkupCodePage, link.href), bounds, L"Jump"});
  }
  return parts;
}

void TQzHtmlLabel2::DoAccessibleAction(std::size_t index) {
  if (index >= kFirstLinkPart && index - kFirstLinkPart < flow_.links.size()) {
    OpenLink(static_cast<int>(index - kFirstLinkPart));
  }
}

pcsc::wstring TQzHtmlLabel2::CopyText() const {
  return Widen(kMarkupCodePage, ::CopyText(flow_));
}

// The one way a link is opened: the left press, Enter or Space on the focused link and the
// screen reader's Jump all come here.
void TQzHtmlLabel2::OpenLink(int link) {
  // Every link of the flow, also one the label had no room to show, which a screen reader can
  // still follow.
  // A copy: the shell may run a message loop of its own, whose timer tick can change the text.
  const pcsc::string href = flow_.links.at(static_cast<std::size_t>(link)).href;
  // Whether the shell managed is not looked at: there is nothing the label could do about it.
  OpenInShell(href.c_str(), shell_ != nullptr ? *shell_ : LoadShellApi());
}
