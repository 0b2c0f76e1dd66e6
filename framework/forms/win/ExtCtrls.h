// TTimer: an event at a fixed interval on the GUI thread, carried by its form's window.
#pragma once

#include <windows.h>

#include "Controls.h"

class TForm;

// Runs OnTimer every `interval` milliseconds from the message loop while it is enabled, as it is
// from the start. Its form's window carries the timer (SetTimer on it, WM_TIMER to it), one at
// most, and so must outlive it; what OnTimer throws is reported as any event handler's error.
class TTimer : public TObject {
 public:
  // Throws when the form carries a timer already.
  TTimer(TForm& owner, UINT interval);
  ~TTimer() override;

  void SetEnabled(bool enabled);

  // Its form's WM_TIMER for it; nothing once it is disabled, though a tick may wait in the
  // queue then.
  void Elapsed();

  // The timer's id on its form's window, which carries no other of ours.
  static constexpr UINT_PTR kId = 1;

  TNotifyEvent OnTimer;

 private:
  TForm& owner_;
  UINT interval_;
  bool enabled_ = false;
};
