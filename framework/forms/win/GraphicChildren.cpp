// What a window does for the windowless controls in it.
#include "GraphicChildren.h"

#include <oleacc.h>

#include <utility>

#include "Accessible.h"
#include "Controls.h"
#include "FocusChain.h"
#include "Messages.h"
#include "win32/ScopedWin.h"

TGraphicChildren::TGraphicChildren(TWinControl& window) : window_(window) {}

// Out of line, where ClientObjectServer is complete.
TGraphicChildren::~TGraphicChildren() = default;

HWND TGraphicChildren::WindowHandle() const { return window_.Handle(); }

void TGraphicChildren::Paint(HDC dc) const {
  // Children are painted in the order they were added, so a later one is drawn over an earlier one
  // where they overlap; those wholly outside the clip region are skipped.
  for (TGraphicControl* child : children_) {
    const RECT bounds = child->BoundsRect();
    if (!RectVisible(dc, &bounds)) {
      continue;
    }
    // The clip is narrowed to this child's rectangle inside a saved state, so the next child
    // starts again from the window's own clip.
    const SavedDcState saved(dc);
    IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    POINT previousOrigin{};
    OffsetViewportOrgEx(dc, bounds.left, bounds.top, &previousOrigin);
    child->Paint(dc);
    SetViewportOrgEx(dc, previousOrigin.x, previousOrigin.y, nullptr);
  }
}

TGraphicControl* TGraphicChildren::ChildAt(int x, int y) const {
  // The last child is the topmost.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const RECT bounds = (*it)->BoundsRect();
    // PtInRect leaves out the right and bottom edges, so a point on a child's right edge is not
    // that child's.
    if (PtInRect(&bounds, POINT{x, y})) {
      return *it;
    }
  }
  return nullptr;
}

bool TGraphicChildren::SetCursorAt(int x, int y) const {
  const TGraphicControl* child = ChildAt(x, y);
  if (child == nullptr) {
    return false;
  }
  // The child gets coordinates of its own: a child whose left is 10, under a pointer at x 25, is
  // asked at 15.
  const HCURSOR cursor = child->CursorAt(x - child->Bounds().left, y - child->Bounds().top);
  if (cursor == nullptr) {
    return false;
  }
  SetCursor(cursor);
  return true;
}

void TGraphicChildren::MouseLeft() {
  // TME_LEAVE tracking ends with each WM_MOUSELEAVE, so the flag is cleared and the next move asks
  // for it again.
  trackingLeave_ = false;
  if (underMouse_ != nullptr) {
    std::exchange(underMouse_, nullptr)->MouseLeave();
  }
}

bool TGraphicChildren::MouseMessage(UINT message, int x, int y) {
  TGraphicControl* child = ChildAt(x, y);
  if (message == WM_MOUSEMOVE) {
    if (!trackingLeave_) {
      TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window_.Handle(), 0};
      trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    // Only moves change underMouse_: the child the mouse left hears MouseLeave before the new one
    // hears its move, and a move onto empty space still clears it.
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
      child->MouseDown(childX, childY);
      return true;
    default:
      return false;
  }
}

std::vector<TAccessiblePart> TGraphicChildren::Parts() const {
  // A child window is not visible while its parent is hidden; a minimised window's children
  // still are, but nothing of them is on the screen.
  const HWND window = window_.Handle();
  // The root's minimised state is checked because this window may itself be a child inside the
  // form.
  const bool onScreen =
      IsWindowVisible(window) != FALSE && IsIconic(GetAncestor(window, GA_ROOT)) == FALSE;
  std::vector<TAccessiblePart> parts;
  for (const TGraphicControl* child : children_) {
    for (TAccessiblePart& part : child->AccessibleParts()) {
      if (!onScreen) {
        part.state |= STATE_SYSTEM_INVISIBLE;
      }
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

TGraphicControl* TGraphicChildren::PartAt(std::size_t& index) const {
  // The index runs across all children's parts in order: with children of 2 and 3 parts, index 3
  // skips the first child's 2 and comes back as index 1 of the second.
  for (TGraphicControl* child : children_) {
    const std::size_t count = child->AccessibleParts().size();
    if (index < count) {
      return child;
    }
    index -= count;
  }
  return nullptr;
}

bool TGraphicChildren::PostAction(std::size_t index) const {
  return PostMessageW(window_.Handle(), kActionMessage, index, generation_) != FALSE;
}

void TGraphicChildren::DoAction(std::size_t index, LPARAM generation) {
  // A post made before PartsChanged carries an older generation and is dropped, so its index
  // cannot reach a part that took the old one's place.
  if (generation != generation_) {
    return;
  }
  if (TGraphicControl* child = PartAt(index)) {
    child->DoAccessibleAction(index);
  }
}

bool TGraphicChildren::PostFocus(std::size_t index) const {
  return PostMessageW(window_.Handle(), kFocusMessage, index, generation_) != FALSE;
}

void TGraphicChildren::TakeFocus(std::size_t index, LPARAM generation) {
  TFocusChain* chain = window_.FocusChain();
  if (generation != generation_ || chain == nullptr) {
    return;
  }
  if (TGraphicControl* child = PartAt(index)) {
    chain->TakeFocus({&window_, child, index});
  }
}

long TGraphicChildren::ChildId(const TGraphicControl& child, std::size_t index) const {
  if (index == TGraphicControl::kWholeWindow) {
    return CHILDID_SELF;
  }
  // The parts come first among the object's children, numbered from 1 (Accessible.cpp).
  std::size_t id = 1;
  for (const TGraphicControl* other : children_) {
    if (other == &child) {
      // With earlier children of 2 and 3 parts, index 1 of the third child gets id 1 + 5 + 1 = 7.
      return static_cast<long>(id) + static_cast<long>(index);
    }
    id += other->AccessibleParts().size();
  }
  return CHILDID_SELF;
}

LRESULT TGraphicChildren::ClientObject(WPARAM wParam) {
  // Without windowless children the system's own object shows all there is.
  if (children_.empty()) {
    return 0;
  }
  // The object is made once and kept across requests until WindowGone drops it.
  if (!clientObject_) {
    clientObject_ = std::make_unique<ClientObjectServer>(*this);
  }
  return clientObject_->Answer(wParam);
}

void TGraphicChildren::WindowGone() { clientObject_.reset(); }
