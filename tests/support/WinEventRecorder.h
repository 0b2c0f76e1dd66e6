// What the window announces to screen readers: the WinEvents of a range raised in this thread,
// recorded by an out-of-context hook while the recorder lasts. The events come as messages, so
// pump the thread's messages before reading them.
#pragma once

#include <windows.h>

#include <vector>

struct WinEvent {
  DWORD event;
  HWND window;
  LONG object;
  LONG child;
};

// One at a time.
class WinEventRecorder {
 public:
  WinEventRecorder(DWORD first, DWORD last);
  explicit WinEventRecorder(DWORD event) : WinEventRecorder(event, event) {}
  ~WinEventRecorder();
  WinEventRecorder(const WinEventRecorder&) = delete;
  WinEventRecorder& operator=(const WinEventRecorder&) = delete;

  bool Installed() const { return hook_ != nullptr; }
  const std::vector<WinEvent>& Events() const { return events_; }

 private:
  static void CALLBACK Record(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                              DWORD thread, DWORD time);

  // The hook's callback cannot carry a recorder: it finds this one.
  static inline WinEventRecorder* current_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<WinEvent> events_;
};
