// The keyboard focus of one form: where Tab stops, which stop has the focus, the keys that move
// or use it, and what the focus does when the form is left and comes back.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

class TGraphicControl;
class TWinControl;

// The one owner of the form's keyboard focus. A stop is a windowed control that takes the focus,
// or a part of a windowless control that screen readers are told is focusable
// (STATE_SYSTEM_FOCUSABLE among its AccessibleParts). The system keeps which window has the
// real focus; the chain adds which part, if any, that window's focus stands for. A part's
// window takes the real focus for it, so the system's focus event, GetFocus and the window's
// accessible object all name the same place, and the keys reach the form from there.
class TFocusChain {
 public:
  explicit TFocusChain(TWinControl& form) : form_(form) {}
  TFocusChain(const TFocusChain&) = delete;
  TFocusChain& operator=(const TFocusChain&) = delete;

  // A windowed control's place in the tab order; lower comes first, equals keep their order.
  void Add(int tabOrder, TWinControl& control);

  struct Stop {
    TWinControl* window = nullptr;     // the control, or the window holding the part
    TGraphicControl* owner = nullptr;  // the windowless control, for a part
    std::size_t part = 0;              // in owner's AccessibleParts

    bool operator==(const Stop& other) const {
      return window == other.window && owner == other.owner && part == other.part;
    }
  };
  // In tab order: each control that can take the focus now, then the focusable parts of the
  // windowless controls it holds that are shown (a link with no room is not).
  std::vector<Stop> Stops() const;

  // The stop that has the keyboard focus now; none (a null window) while the form is inactive
  // or the focus is in a window that is no stop.
  Stop Focused() const;
  bool PartFocused(const TGraphicControl& owner, std::size_t part) const;

  // Tab, Shift+Tab, Enter, Space and Esc as the form's key handling passes them on (keyData is
  // the WM_KEYDOWN's lParam). True when taken.
  bool KeyDown(WPARAM key, LPARAM keyData);

  // The form became active or inactive. Leaving, the focused stop is remembered; coming back,
  // it gets the focus again (the first stop that can when it no longer can), as the system's
  // dialogs restore theirs.
  void Activated();
  void Deactivated();
  // The form is being hidden or minimised: the focused stop is remembered then too, as the
  // system's dialogs do, since the focus may leave it before the form is deactivated.
  void Hiding() { Deactivated(); }
  // A screen reader moves the focus to a part: it takes it when it is a stop. While the form is
  // inactive it is where the focus comes back to.
  void TakeFocus(const Stop& stop);
  // owner's parts changed (a new text): a focused part that is gone gives the focus to the first
  // control that takes it.
  void PartsChanged(const TGraphicControl& owner);
  // The keyboard cues were shown or hidden: the focused part draws itself anew.
  void CuesChanged() const;

  // kAnnounceMessage, posted to the form's window after a part got the focus: the part's focus
  // event is raised then, once the system has raised its own for the part's window, so that a
  // screen reader ends on the part.
  void Announce();

 private:
  void FocusOn(const Stop& stop);
  void FocusFirst();
  void Move(bool forward);
  bool PartIsStop(const Stop& stop) const;
  void InvalidatePart() const;

  struct Entry {
    int tabOrder;
    TWinControl* control;
  };
  TWinControl& form_;
  std::vector<Entry> tabOrder_;
  // The part the chain last gave the focus to. It stands for the real focus only while its
  // window has that: a click on another control moves the real focus and leaves this standing
  // for nothing.
  Stop part_;
  // What had the focus when the form was left.
  Stop saved_;
  bool announcing_ = false;
};
