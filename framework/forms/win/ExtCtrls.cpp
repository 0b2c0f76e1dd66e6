// TTimer on the system's window timers.
#include "ExtCtrls.h"

#include "Form.h"
#include "core/Error.h"

TTimer::TTimer(TForm& owner, UINT interval) : owner_(owner), interval_(interval) {
  if (owner_.Timer() != nullptr) {
    throw pcsc::Error("TTimer: its form carries a timer already");
  }
  owner_.CarryTimer(this);
  Update();
}

TTimer::~TTimer() {
  enabled_ = false;
  Update();
  owner_.CarryTimer(nullptr);
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

void TTimer::SetInterval(UINT interval) {
  interval_ = interval;
  Update();
}

void TTimer::Update() {
  if (enabled_ && interval_ != 0) {
    // SetTimer on the id it has replaces it and starts its interval again. A timer the system
    // cannot give (SetTimer answers 0) leaves the owner without these events and nothing more:
    // they add to what the window does, and it stays usable without them.
    ticking_ =
        owner_.Handle() != nullptr && SetTimer(owner_.Handle(), kId, interval_, nullptr) != 0;
  } else if (ticking_) {
    // A window that has gone took its timers with it.
    if (owner_.Handle() != nullptr) {
      KillTimer(owner_.Handle(), kId);
    }
    ticking_ = false;
  }
}

void TTimer::Elapsed() {
  // Called from the window procedure, whose RunHandler reports what the handler throws.
  if (ticking_ && OnTimer) {
    OnTimer(this);
  }
}
