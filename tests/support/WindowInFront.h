// Another window in front of the program's while it lives, as another program's window would
// be: the one such window of the window suites and the end-to-end driver.
#pragma once

#include <windows.h>

#include "win32/ScopedWin.h"

// A top-level window of this thread, shown, made the active and the foreground window, with the
// thread's messages pumped until it is in front (for at most `milliseconds`: the e2e driver's
// program may be slow to let the front go).
class WindowInFront {
 public:
  explicit WindowInFront(DWORD milliseconds = 5000);
  WindowInFront(const WindowInFront&) = delete;
  WindowInFront& operator=(const WindowInFront&) = delete;

  HWND Handle() const { return window_.get(); }
  bool InFront() const;

 private:
  ScopedWindow window_;
};
