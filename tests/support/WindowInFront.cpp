// Another window in front of the program's.
#include "WindowInFront.h"

#include "MessagePump.h"

// A Static popup of this module at a fixed place on the screen. If it cannot be made, window_ is
// empty and InFront() answers false.
WindowInFront::WindowInFront(DWORD milliseconds)
    : window_(CreateWindowExW(0, L"Static", L"in front", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600,
                              480, 240, 120, nullptr, nullptr, GetModuleHandleW(nullptr),
                              nullptr)) {
  SetForegroundWindow(window_.get());
  SetActiveWindow(window_.get());
  // The wait may end without the window in front, and nothing reports it: callers ask InFront().
  PumpUntil([this] { return InFront(); }, milliseconds);
  PumpMessages();
}

bool WindowInFront::InFront() const {
  return window_ && GetForegroundWindow() == window_.get() && GetActiveWindow() == window_.get();
}
