// What every window of the layer does alike: painting itself and its windowless children,
// handing those children the mouse, and showing their parts to screen readers.
#include "Controls.h"

#include <windowsx.h>

#include <utility>

#include "Accessible.h"
#include "win32/ScopedWin.h"

TGraphicControl::TGraphicControl(TWinControl& parent, const DesignRect& bounds)
    : TControl(&parent, bounds) {
  parent.AddGraphicChild(this);
}

void TGraphicControl::Invalidate() const {
  const RECT rect = BoundsRect();
  InvalidateRect(Parent()->Handle(), &rect, FALSE);
}

void TGraphicControl::NotifyAccessible(DWORD event, std::size_t index) const {
  const HWND window = Parent()->Handle();
  if (window != nullptr) {
    NotifyWinEvent(event, window, OBJID_CLIENT, Parent()->AccessibleChildId(*this, index));
  }
}

TWinControl::TWinControl(TWinControl* parent, const DesignRect& bounds)
    : TControl(parent, bounds) {}

// Out of line, where WindowAccessibility is complete.
TWinControl::~TWinControl() = default;

void TWinControl::DetachWindow() {
  accessibility_.reset();
  handle_ = nullptr;
}

std::vector<TAccessiblePart> TWinControl::WindowlessParts() const {
  std::vector<TAccessiblePart> parts;
  for (const TGraphicControl* child : graphicChildren_) {
    for (TAccessiblePart& part : child->AccessibleParts()) {
      // An empty rectangle stays empty wherever it goes.
      part.bounds.left += child->Bounds().left;
      part.bounds.right += child->Bounds().left;
      part.bounds.top += child->Bounds().top;
      part.bounds.bottom += child->Bounds().top;
      parts.push_back(std::move(part));
    }
  }
  return parts;
}

void TWinControl::DoWindowlessAction(std::size_t index) {
  for (TGraphicControl* child : graphicChildren_) {
    const std::size_t count = child->AccessibleParts().size();
    if (index < count) {
      child->DoAccessibleAction(index);
      return;
    }
    index -= count;
  }
}

LONG TWinControl::AccessibleChildId(const TGraphicControl& child, std::size_t index) const {
  if (index == TGraphicControl::kWholeWindow) {
    return CHILDID_SELF;
  }
  // The parts come first among the object's children, numbered from 1 (Accessible.cpp).
  std::size_t id = 1;
  for (const TGraphicControl* other : graphicChildren_) {
    if (other == &child) {
      return static_cast<LONG>(id) + static_cast<LONG>(index);
    }
    id += other->AccessibleParts().size();
  }
  return CHILDID_SELF;
}

void TWinControl::HandleException(const std::exception_ptr& error) const {
  if (Parent() != nullptr) {
    Parent()->HandleException(error);
  }
}

LRESULT TWinControl::DefaultHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

void TWinControl::PaintContent(HDC dc) {
  PaintWindow(dc);
  PaintGraphicChildren(dc);
}

LRESULT TWinControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(handle_, &paint);
      PaintContent(dc);
      EndPaint(handle_, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintContent(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_GETOBJECT:
      // The object id comes as a DWORD, whatever the width of lParam. Only windows with
      // windowless children have more to show than the system's own object does.
      if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT) &&
          !graphicChildren_.empty()) {
        if (!accessibility_) {
          accessibility_ = std::make_unique<WindowAccessibility>(*this);
        }
        if (const LRESULT answer = accessibility_->Answer(wParam)) {
          return answer;
        }
      }
      break;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == handle_ && LOWORD(lParam) == HTCLIENT &&
          RouteSetCursor()) {
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      if (RouteMouseMessage(message, lParam)) {
        return 0;
      }
      break;
    default:
      break;
  }
  return CallDefault(message, wParam, lParam);
}

void TWinControl::PaintGraphicChildren(HDC dc) const {
  for (TGraphicControl* child : graphicChildren_) {
    const RECT bounds = child->BoundsRect();
    if (!RectVisible(dc, &bounds)) {
      continue;
    }
    const SavedDcState saved(dc);
    IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    POINT previousOrigin{};
    OffsetViewportOrgEx(dc, bounds.left, bounds.top, &previousOrigin);
    child->Paint(dc);
    SetViewportOrgEx(dc, previousOrigin.x, previousOrigin.y, nullptr);
  }
}

TGraphicControl* TWinControl::GraphicChildAt(int x, int y) const {
  // The last child is the topmost.
  for (auto it = graphicChildren_.rbegin(); it != graphicChildren_.rend(); ++it) {
    const RECT bounds = (*it)->BoundsRect();
    if (PtInRect(&bounds, POINT{x, y})) {
      return *it;
    }
  }
  return nullptr;
}

bool TWinControl::RouteSetCursor() {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(handle_, &point);
  TGraphicControl* child = GraphicChildAt(point.x, point.y);
  if (child == nullptr) {
    return false;
  }
  const HCURSOR cursor =
      child->CursorAt(point.x - child->Bounds().left, point.y - child->Bounds().top);
  if (cursor == nullptr) {
    return false;
  }
  SetCursor(cursor);
  return true;
}

bool TWinControl::RouteMouseMessage(UINT message, LPARAM lParam) {
  if (graphicChildren_.empty()) {
    return false;
  }
  if (message == WM_MOUSELEAVE) {
    trackingLeave_ = false;
    if (underMouse_ != nullptr) {
      std::exchange(underMouse_, nullptr)->MouseLeave();
    }
    return true;
  }

  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  TGraphicControl* child = GraphicChildAt(x, y);
  if (message == WM_MOUSEMOVE) {
    if (!trackingLeave_) {
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, handle_, 0};
      trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    if (child != underMouse_ && underMouse_ != nullptr) {
      underMouse_->MouseLeave();
    }
    underMouse_ = child;
  }
  if (child == nullptr) {
    return false;
  }
  const int childX = x - child->Bounds().left;
  const int childY = y - child->Bounds().top;
  switch (message) {
    case WM_MOUSEMOVE:
      child->MouseMove(childX, childY);
      return true;
    // The second press of a double click arrives as a double-click message; it is a press all
    // the same.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      child->MouseDown(TMouseButton::mbLeft, childX, childY);
      return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      child->MouseDown(TMouseButton::mbRight, childX, childY);
      return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      child->MouseDown(TMouseButton::mbMiddle, childX, childY);
      return true;
    default:
      return false;
  }
}
