// TTimer: an event at a fixed interval on the GUI thread, carried by its form's window.
#pragma once

#include <windows.h>

#include "Controls.h"

class TForm;

// Runs OnTimer every `interval` milliseconds from the message loop while it is enabled, as it is
// from the start, and its interval is not 0. Its form's window carries the timer (SetTimer on
// it, WM_TIMER to it), one at most, and so must outlive it; what OnTimer throws is reported as
// any event handler's error.
class TTimer : public TObject {
 public:
  // Throws when the form carries a timer already.
  TTimer(TForm& owner, UINT interval);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  UINT Interval() const { return interval_; }
  // The next tick comes `interval` after this call, whatever was due before; 0 stops the ticks
  // and leaves the timer enabled, to tick again at the next interval set.
  void SetInterval(UINT interval);

  // Its form's WM_TIMER for it; nothing unless it ticks, though a tick may wait in the queue
  // after it stopped.
  void Elapsed();

  // The timer's id on its form's window, which carries no other of ours.
  static constexpr UINT_PTR kId = 1;

  TNotifyEvent OnTimer;

 private:
  // The system's timer set or killed as enabled and interval say.
  void Update();

  TForm& owner_;
  UINT interval_;
  bool enabled_ = true;
  // The system gave the timer: it ticks.
  bool ticking_ = false;
};
