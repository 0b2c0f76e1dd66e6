// TTimer: an event at a fixed interval on the GUI thread, carried by a window's messages.
#pragma once

#include <windows.h>

#include "Controls.h"

// Runs OnTimer every `interval` milliseconds from the message loop while it is enabled, as it is
// from the start. Its owner's window carries the timer, and so must outlive it; what OnTimer
// throws is reported as any event handler's error.
class TTimer : public TObject {
 public:
  TTimer(TWinControl& owner, UINT interval);
  ~TTimer() override;

  void SetEnabled(bool enabled);

  TNotifyEvent OnTimer;

 private:
  static void CALLBACK Elapsed(HWND window, UINT message, UINT_PTR id, DWORD time);
  // The timer's id on its window: the object itself, which is how Elapsed finds it.
  UINT_PTR Id() const { return reinterpret_cast<UINT_PTR>(this); }

  TWinControl& owner_;
  UINT interval_;
  bool enabled_ = false;
};
