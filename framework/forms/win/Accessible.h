// What screen readers see of a window that holds windowless controls: the system's own object
// for the window, with every part of those controls added as a child of its own, so that text a
// window never drew through a child window can still be read and its links followed.
#pragma once

#include <windows.h>

#include <memory>

class TGraphicChildren;

// Answers WM_GETOBJECT for the client area of one window, for as long as the window lives.
// Active Accessibility, COM and their DLLs are loaded at the first request, never at start-up:
// only programs that read the screen ask, and most users run none.
class WindowAccessibility {
 public:
  explicit WindowAccessibility(TGraphicChildren& children);
  // Cuts the object off: clients that still hold it, in this process or another, get
  // an error from every call (RPC_E_DISCONNECTED in-process), never a window that has gone.
  ~WindowAccessibility();
  WindowAccessibility(const WindowAccessibility&) = delete;
  WindowAccessibility& operator=(const WindowAccessibility&) = delete;

  // The answer to WM_GETOBJECT with OBJID_CLIENT, or 0 when the system's own answer must do
  // (the DLLs or COM could not be had, or the thread is in the multi-threaded apartment).
  LRESULT Answer(WPARAM wParam);

 private:
  struct Connection;
  TGraphicChildren& children_;
  bool tried_ = false;
  std::unique_ptr<Connection> connection_;
};
