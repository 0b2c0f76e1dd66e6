// TTimer on the system's window timers.
#include "ExtCtrls.h"

#include "core/Error.h"

TTimer::TTimer(TWinControl& owner, UINT interval) : owner_(owner), interval_(interval) {
  // The window must be the owner's own under the layer's procedure, which takes its WM_TIMER.
  const HWND window = owner_.Handle();
  if (window == nullptr ||
      reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA)) != &owner_ ||
      owner_.Timer() != nullptr) {
    throw pcsc::Error("TTimer: no free window of ours to carry it");
  }
  owner_.CarryTimer(this);
  SetEnabled(true);
}

TTimer::~TTimer() {
  SetEnabled(false);
  owner_.CarryTimer(nullptr);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled) {
    // A timer the system cannot give (SetTimer answers 0) leaves the owner without these events
    // and nothing more: they add to what the window does, and it stays usable without them.
    enabled_ =
        owner_.Handle() != nullptr && SetTimer(owner_.Handle(), kId, interval_, nullptr) != 0;
  } else if (enabled_) {
    // A window that has gone took its timers with it.
    if (owner_.Handle() != nullptr) {
      KillTimer(owner_.Handle(), kId);
    }
    enabled_ = false;
  }
}

void TTimer::Elapsed() {
  // Called from the window procedure, whose RunHandler reports what the handler throws.
  if (enabled_ && OnTimer) {
    OnTimer(this);
  }
}

// The window's side of its timer, here with the timer it serves.
bool TWinControl::OnTimer(UINT_PTR id) const {
  if (timer_ == nullptr || id != TTimer::kId) {
    return false;
  }
  timer_->Elapsed();
  return true;
}
