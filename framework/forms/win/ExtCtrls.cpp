// TTimer on the system's window timers.
#include "ExtCtrls.h"

TTimer::TTimer(TWinControl& owner, UINT interval) : owner_(owner), interval_(interval) {
  SetEnabled(true);
}

TTimer::~TTimer() { SetEnabled(false); }

void TTimer::SetEnabled(bool enabled) {
  if (enabled) {
    // A timer the system cannot give leaves the owner without these events and nothing more:
    // they add to what the window does, and it stays usable without them.
    enabled_ = SetTimer(owner_.Handle(), Id(), interval_, &TTimer::Elapsed) != 0;
  } else if (enabled_) {
    // A window that has gone took its timers with it.
    if (owner_.Handle() != nullptr) {
      KillTimer(owner_.Handle(), Id());
    }
    enabled_ = false;
  }
}

void CALLBACK TTimer::Elapsed(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
  TTimer& timer = *reinterpret_cast<TTimer*>(id);
  if (timer.OnTimer) {
    RunHandler(timer.owner_, [&timer] { timer.OnTimer(&timer); });
  }
}
