// The keyboard focus of one form.
#include "FocusChain.h"

#include <oleacc.h>

#include <algorithm>

#include "Controls.h"
#include "KeyState.h"
#include "Messages.h"

void TFocusChain::Add(int tabOrder, TWinControl& control) {
  const auto later = [tabOrder](const Entry& other) { return other.tabOrder > tabOrder; };
  tabOrder_.insert(std::find_if(tabOrder_.begin(), tabOrder_.end(), later),
                   Entry{tabOrder, &control});
}

std::vector<TFocusChain::Stop> TFocusChain::Stops() const {
  std::vector<Stop> stops;
  for (const Entry& entry : tabOrder_) {
    if (entry.control->CanFocus()) {
      stops.push_back({entry.control, nullptr, 0});
    }
    for (TGraphicControl* child : entry.control->GraphicChildren().Children()) {
      const std::vector<TAccessiblePart> parts = child->AccessibleParts();
      for (std::size_t part = 0; part < parts.size(); ++part) {
        // What is not on the screen takes no Tab: the system's dialogs skip hidden controls.
        if ((parts[part].state & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE)) ==
            STATE_SYSTEM_FOCUSABLE) {
          stops.push_back({entry.control, child, part});
        }
      }
    }
  }
  return stops;
}

TFocusChain::Stop TFocusChain::Focused() const {
  const HWND focus = GetFocus();
  if (focus == nullptr) {
    return {};
  }
  if (part_.owner != nullptr && part_.window->Handle() == focus) {
    return part_;
  }
  for (const Entry& entry : tabOrder_) {
    if (entry.control->Handle() == focus) {
      return {entry.control, nullptr, 0};
    }
  }
  return {};
}

bool TFocusChain::PartFocused(const TGraphicControl& owner, std::size_t part) const {
  const Stop focused = Focused();
  return focused.owner == &owner && focused.part == part;
}

bool TFocusChain::PartIsStop(const Stop& stop) const {
  const std::vector<Stop> stops = Stops();
  return std::find(stops.begin(), stops.end(), stop) != stops.end();
}

void TFocusChain::InvalidatePart() const {
  if (part_.owner != nullptr) {
    part_.owner->Invalidate();
  }
}

void TFocusChain::FocusOn(const Stop& stop) {
  InvalidatePart();
  part_ = stop.owner != nullptr ? stop : Stop{};
  // The system raises its focus event for the window here; a part's own comes after.
  SetFocus(stop.window->Handle());
  if (part_.owner != nullptr) {
    InvalidatePart();
    if (!announcing_) {
      announcing_ = PostMessageW(form_.Handle(), kAnnounceMessage, 0, 0) != FALSE;
    }
  }
}

void TFocusChain::Announce() {
  announcing_ = false;
  const Stop focused = Focused();
  if (focused.owner != nullptr) {
    NotifyWinEvent(EVENT_OBJECT_FOCUS, focused.window->Handle(), OBJID_CLIENT,
                   focused.window->GraphicChildren().ChildId(*focused.owner, focused.part));
  }
}

void TFocusChain::FocusFirst() {
  for (const Entry& entry : tabOrder_) {
    if (entry.control->CanFocus()) {
      FocusOn({entry.control, nullptr, 0});
      return;
    }
  }
}

void TFocusChain::Move(bool forward) {
  const std::vector<Stop> stops = Stops();
  if (stops.empty()) {
    return;
  }
  const auto at = std::find(stops.begin(), stops.end(), Focused());
  // From nowhere, forward goes to the first stop and back to the last; both wrap around.
  const std::size_t count = stops.size();
  const std::size_t next =
      at == stops.end()
          ? (forward ? 0 : count - 1)
          : (static_cast<std::size_t>(at - stops.begin()) + (forward ? 1 : count - 1)) % count;
  FocusOn(stops[next]);
}

bool TFocusChain::KeyDown(WPARAM key, LPARAM keyData) {
  if (key == VK_TAB) {
    if (Held(VK_CONTROL) || Held(VK_MENU)) {
      return false;
    }
    // As the system's dialogs do: once the keyboard moves the focus, the focus is shown.
    SendMessageW(form_.Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    Move(!Held(VK_SHIFT));
    return true;
  }
  if (Held(VK_SHIFT) || Held(VK_CONTROL) || Held(VK_MENU)) {
    return false;
  }
  const Stop focused = Focused();
  if (focused.owner != nullptr && (key == VK_RETURN || key == VK_SPACE)) {
    // One default action per press, as a click gives.
    if (!IsRepeat(keyData)) {
      RunHandler(form_, [&focused] { focused.owner->DoAccessibleAction(focused.part); });
    }
    return true;
  }
  TWinControl* target = nullptr;
  if (key == VK_ESCAPE) {
    for (const Entry& entry : tabOrder_) {
      if (entry.control->Cancel() && entry.control->CanFocus()) {
        target = entry.control;
        break;
      }
    }
  } else if (key == VK_RETURN) {
    target = focused.window;
  }
  bool taken = false;
  if (target != nullptr) {
    RunHandler(form_, [target, &taken] { taken = target->Press(); });
  }
  return taken;
}

void TFocusChain::Deactivated() {
  // WM_ACTIVATE comes before the focus goes, as the system's dialogs rely on when they save
  // theirs; the part's rectangle goes with the focus (WM_KILLFOCUS).
  const Stop focused = Focused();
  if (focused.window != nullptr) {
    saved_ = focused;
  }
}

void TFocusChain::Activated() {
  const Stop saved = saved_;
  saved_ = {};
  if (saved.window != nullptr && PartIsStop(saved)) {
    FocusOn(saved);
  } else {
    FocusFirst();
  }
}

void TFocusChain::TakeFocus(const Stop& stop) {
  if (!PartIsStop(stop)) {
    return;
  }
  // The form is inactive while the thread's focus is in none of its windows.
  const HWND focus = GetFocus();
  if (focus == nullptr || GetAncestor(focus, GA_ROOT) != form_.Handle()) {
    saved_ = stop;
    return;
  }
  FocusOn(stop);
}

void TFocusChain::PartsChanged(const TGraphicControl& owner) {
  if (saved_.owner == &owner && !PartIsStop(saved_)) {
    saved_ = {};
  }
  if (part_.owner != &owner || PartIsStop(part_)) {
    return;
  }
  const bool hadFocus = part_.window->Handle() == GetFocus();
  part_ = {};
  if (hadFocus) {
    FocusFirst();
  }
}

void TFocusChain::CuesChanged() const {
  if (Focused().owner != nullptr) {
    InvalidatePart();
  }
}
