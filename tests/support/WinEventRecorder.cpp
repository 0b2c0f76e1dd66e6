// WinEvents of this thread, recorded.
#include "WinEventRecorder.h"

WinEventRecorder::WinEventRecorder(DWORD first, DWORD last) {
  current_ = this;
  // If the hook cannot be set, hook_ stays null, Installed() answers false and nothing is
  // recorded.
  hook_ = SetWinEventHook(first, last, nullptr, &Record, GetCurrentProcessId(),
                          GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
}

WinEventRecorder::~WinEventRecorder() {
  if (hook_ != nullptr) {
    UnhookWinEvent(hook_);
  }
  // Cleared after unhooking, so a callback still on its way finds no recorder and records nothing.
  current_ = nullptr;
}

void CALLBACK WinEventRecorder::Record(HWINEVENTHOOK /*hook*/, DWORD event, HWND window,
                                       LONG object, LONG child, DWORD /*thread*/, DWORD /*time*/) {
  if (current_ != nullptr) {
    // Events are kept in the order delivered, and none is cleared while the recorder lasts.
    current_->events_.push_back({event, window, object, child});
  }
}
