// TTimer on the system's window timers.
#include "ExtCtrls.h"

#include "Form.h"
#include "core/Error.h"

TTimer::TTimer(TForm& owner, UINT interval) : owner_(owner), interval_(interval) {
  if (owner_.Timer() != nullptr) {
    throw pcsc::Error("TTimer: its form carries a timer already");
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
