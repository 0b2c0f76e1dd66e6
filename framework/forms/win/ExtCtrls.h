// TTimer: an event at a fixed interval on the GUI thread, carried by a window's messages.
#pragma once

#include <windows.h>

#include "Controls.h"

// Runs OnTimer every `interval` milliseconds from the message loop while it is enabled, as it is
// from the start. Its owner's window carries the timer (SetTimer on it, WM_TIMER to it), one at
// most, and so must outlive it; what OnTimer throws is reported as any event handler's error.
class TTimer : public TObject {
 public:
  // Throws when the owner has no window of the layer's own procedure to carry it (without one
  // the system would make up a timer of the thread, whose ticks no window takes), or when its
  // window carries a timer already.
  TTimer(TWinControl& owner, UINT interval);
  ~TTimer() override;

  void SetEnabled(bool enabled);

  // Its window's WM_TIMER for it; nothing once it is disabled, though a tick may wait in the
  // queue then.
  void Elapsed();

  // The timer's id on its window, which carries no other of ours.
  static constexpr UINT_PTR kId = 1;

  TNotifyEvent OnTimer;

 private:
  TWinControl& owner_;
  UINT interval_;
  bool enabled_ = false;
};
