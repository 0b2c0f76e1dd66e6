// The control classes: a windowless control's ties to the window it sits in, and the messages
// every window of the layer answers alike, handed on to the windowless children it holds.
#include "Controls.h"

#include <windowsx.h>

#include "FocusChain.h"
#include "Messages.h"

const std::exception* HandledError() {
  // Thrown again, the error is caught here as what it is; it is the same object, which the
  // caller's handler keeps alive after this one ends.
  try {
    throw;
  } catch (const std::exception& error) {
    return &error;
  } catch (...) {
    return nullptr;
  }
}

TGraphicControl::TGraphicControl(TWinControl& parent, const DesignRect& bounds)
    : TControl(&parent, bounds) {
  parent.GraphicChildren().Add(*this);
}

void TGraphicControl::Invalidate() const {
  const RECT rect = BoundsRect();
  InvalidateRect(Parent()->Handle(), &rect, FALSE);
}

void TGraphicControl::NotifyAccessible(DWORD event, std::size_t index) const {
  const HWND window = Parent()->Handle();
  if (window != nullptr) {
    NotifyWinEvent(event, window, OBJID_CLIENT, Parent()->GraphicChildren().ChildId(*this, index));
  }
}

bool TGraphicControl::PartFocused(std::size_t index) const {
  const TFocusChain* chain = Parent()->FocusChain();
  return chain != nullptr && chain->PartFocused(*this, index);
}

void TGraphicControl::PartsChanged() const {
  Parent()->GraphicChildren().PartsChanged();
  if (TFocusChain* chain = Parent()->FocusChain()) {
    chain->PartsChanged(*this);
  }
}

TWinControl::TWinControl(TWinControl* parent, const DesignRect& bounds)
    : TControl(parent, bounds), graphicChildren_(*this) {}

void TWinControl::DetachWindow() {
  graphicChildren_.WindowGone();
  handle_ = nullptr;
}

void TWinControl::ChangeScale(const DesignRect& bounds, const FormContext& form) {
  TControl::ChangeScale(bounds, form);
  SetWindowPos(handle_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(form.font), FALSE);
}

void TWinControl::HandleException(const std::exception* error) const {
  if (Parent() != nullptr) {
    Parent()->HandleException(error);
  }
}

LRESULT TWinControl::DefaultHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

void TWinControl::PaintContent(HDC dc) {
  PaintWindow(dc);
  graphicChildren_.Paint(dc);
}

LRESULT TWinControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_PRINTCLIENT:
      PaintContent(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_GETOBJECT:
      // The object id comes as a DWORD, whatever the width of lParam.
      if (const LRESULT answer = OnGetObject(wParam, static_cast<DWORD>(lParam))) {
        return answer;
      }
      break;
    case WM_KILLFOCUS:
      // What a windowless part drew for the focus goes with it.
      if (!graphicChildren_.Empty()) {
        InvalidateRect(handle_, nullptr, FALSE);
      }
      break;
    case kActionMessage:
      // A part's default action, posted by TGraphicChildren::PostAction.
      graphicChildren_.DoAction(wParam, lParam);
      return 0;
    case kFocusMessage:
      // A screen reader's move of the focus to a part, posted by TGraphicChildren::PostFocus.
      graphicChildren_.TakeFocus(wParam, lParam);
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) {
        return TRUE;
      }
      break;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (RouteMouseMessage(message, lParam)) {
        return 0;
      }
      break;
    default:
      break;
  }
  return CallDefault(message, wParam, lParam);
}

void TWinControl::OnPaint() {
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(handle_, &paint);
  PaintContent(dc);
  EndPaint(handle_, &paint);
}

LRESULT TWinControl::OnGetObject(WPARAM wParam, DWORD objectId) {
  return objectId == static_cast<DWORD>(OBJID_CLIENT) ? graphicChildren_.ClientObject(wParam) : 0;
}

bool TWinControl::OnSetCursor(HWND window, UINT hitTest) {
  if (window != handle_ || hitTest != HTCLIENT) {
    return false;
  }
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(handle_, &point);
  return graphicChildren_.SetCursorAt(point.x, point.y);
}

bool TWinControl::RouteMouseMessage(UINT message, LPARAM lParam) {
  if (graphicChildren_.Empty()) {
    return false;
  }
  if (message == WM_MOUSELEAVE) {
    graphicChildren_.MouseLeft();
    return true;
  }
  return graphicChildren_.MouseMessage(message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}
