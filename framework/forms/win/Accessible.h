// What screen readers see of a window that holds windowless controls: the system's own object
// for the window, with every part of those controls added as a child of its own, so that text a
// window never drew through a child window can still be read and its links followed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "core/String.h"

// One part of a windowless control as screen readers see it: a child without an object of its
// own in the client object of the window the control sits in.
struct TAccessiblePart {
  long role = 0;   // an Active Accessibility role, ROLE_SYSTEM_...
  long state = 0;  // STATE_SYSTEM_... flags
  pcsc::wstring name;
  pcsc::wstring value;                     // empty: the part has none
  RECT bounds{};                           // empty when the part is not shown
  const wchar_t* defaultAction = nullptr;  // null: the part has none

  bool Shown() const { return bounds.left < bounds.right && bounds.top < bounds.bottom; }
};

// What the client object reads of the window it stands for, asked anew at every call. The
// window's host of windowless controls answers (TGraphicChildren), so that the object knows
// nothing of controls.
class WindowParts {
 public:
  virtual HWND WindowHandle() const = 0;
  // The parts, in reading order, with bounds in the window's client coordinates.
  virtual std::vector<TAccessiblePart> Parts() const = 0;
  // Has the window do the default action of part `index` from its message loop; false when
  // that could not be arranged.
  virtual bool PostAction(std::size_t index) const = 0;
  // Has the window give part `index` the keyboard focus from its message loop, as a Tab to it
  // does; false when that could not be arranged.
  virtual bool PostFocus(std::size_t index) const = 0;

 protected:
  ~WindowParts() = default;
};

// Answers WM_GETOBJECT for the client area of one window, for as long as the window lives.
// Active Accessibility, COM and their DLLs are loaded at the first request, never at start-up:
// only programs that read the screen ask, and most users run none.
class ClientObjectServer {
 public:
  explicit ClientObjectServer(const WindowParts& window);
  // Cuts the object off: clients that still hold it, in this process or another, get
  // an error from every call (RPC_E_DISCONNECTED in-process), never a window that has gone.
  ~ClientObjectServer();
  ClientObjectServer(const ClientObjectServer&) = delete;
  ClientObjectServer& operator=(const ClientObjectServer&) = delete;

  // The answer to WM_GETOBJECT with OBJID_CLIENT, or 0 when the system's own answer must do
  // (the DLLs or COM could not be had, or the thread is in the multi-threaded apartment).
  LRESULT Answer(WPARAM wParam);

 private:
  struct Connection;
  const WindowParts& window_;
  bool tried_ = false;
  std::unique_ptr<Connection> connection_;
};
