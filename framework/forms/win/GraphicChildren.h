// The windowless controls that one window holds: painting them into the window, handing them
// the mouse and the cursor, and showing their parts to screen readers.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "Accessible.h"

class TGraphicControl;
class TWinControl;

// What a window does for the windowless controls in it. The window hands it the messages that
// concern them; coordinates are the window's client coordinates.
class TGraphicChildren : public WindowParts {
 public:
  explicit TGraphicChildren(TWinControl& window);
  ~TGraphicChildren();
  TGraphicChildren(const TGraphicChildren&) = delete;
  TGraphicChildren& operator=(const TGraphicChildren&) = delete;

  HWND WindowHandle() const override;

  // In the order they are added: the later one lies on top.
  void Add(TGraphicControl& child) { children_.push_back(&child); }
  bool Empty() const { return children_.empty(); }
  const std::vector<TGraphicControl*>& Children() const { return children_; }

  // The children that meet dc's clip region, each clipped to its rectangle with its top-left
  // corner as the origin.
  void Paint(HDC dc) const;

  // The mouse at (x, y): moves and presses go to the child under it, and the one it left hears
  // of it. True when a child took the message.
  bool MouseMessage(UINT message, int x, int y);
  // The mouse has left the window (WM_MOUSELEAVE).
  void MouseLeft();
  // Sets the cursor the child under the pointer asks for. False when it asks for none, or no
  // child is there: the window's own cursor then.
  bool SetCursorAt(int x, int y) const;

  // The parts of the children, in child order, with bounds in the window's client coordinates:
  // the children that screen readers find in the window's client object. While the window is
  // hidden or minimised, every part is STATE_SYSTEM_INVISIBLE.
  std::vector<TAccessiblePart> Parts() const override;
  // A child's parts are new (its text changed): what was posted for the old ones is dropped.
  void PartsChanged() { ++generation_; }
  // Has the window do the default action of part `index` of Parts() from its message loop, as
  // it does a click: kActionMessage with the index and the parts' generation, which the window
  // hands to DoAction. False when it could not be posted.
  bool PostAction(std::size_t index) const override;
  // Does it, if the parts are still those of `generation`.
  void DoAction(std::size_t index, LPARAM generation);
  // Has the window give part `index` the keyboard focus through the form's focus chain from its
  // message loop, as it does an action: kFocusMessage with the index and the generation.
  bool PostFocus(std::size_t index) const override;
  // Does it, if the parts are still those of `generation`.
  void TakeFocus(std::size_t index, LPARAM generation);
  // The child id, in the window's client object, of part `index` of `child`'s parts, or
  // CHILDID_SELF for the kWholeWindow index (see TGraphicControl) or a child not held here.
  long ChildId(const TGraphicControl& child, std::size_t index) const;

  // The answer to WM_GETOBJECT for the client area: our object, or 0 for the system's own.
  LRESULT ClientObject(WPARAM wParam);
  // The window is going: clients that still hold our object are cut off from it.
  void WindowGone();

 private:
  TGraphicControl* ChildAt(int x, int y) const;
  // The child that part `index` of Parts() belongs to, with `index` made its own part's; null
  // when there is no such part.
  TGraphicControl* PartAt(std::size_t& index) const;

  TWinControl& window_;
  std::vector<TGraphicControl*> children_;
  TGraphicControl* underMouse_ = nullptr;
  bool trackingLeave_ = false;
  // Counts the changes of the parts, so that a post names the parts its index was taken from:
  // a text assigned in between (a re-check runs before it) could give the index to another.
  LPARAM generation_ = 0;
  // Made at the first WM_GETOBJECT.
  std::unique_ptr<ClientObjectServer> clientObject_;
};
