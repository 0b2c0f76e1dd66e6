// A window told of its session's changes (locked, unlocked, disconnected, connected) as
// WM_WTSSESSION_CHANGE, through wtsapi32, which the exe does not import.
#pragma once

#include <windows.h>
#include <wtsapi32.h>

// wtsapi32's two calls, as a table so that a test can hand its own.
struct SessionApi {
  decltype(&::WTSRegisterSessionNotification) registerNotification = nullptr;
  decltype(&::WTSUnRegisterSessionNotification) unregisterNotification = nullptr;
};

// The system's: wtsapi32 from the system folder, loaded at the call (SystemLibrary). What
// cannot be had stays null.
SessionApi LoadSessionApi();

// One window's registration for the changes of its own session (NOTIFY_FOR_THIS_SESSION), held
// from a successful Register until Unregister, which must come before the window is destroyed,
// as the page of WTSRegisterSessionNotification asks; the destructor unregisters too. Where
// wtsapi32 cannot be had, or the registration fails (early in a session, before the terminal
// service is ready, it answers RPC_S_INVALID_BINDING), the window gets no such messages and
// nothing else changes.
class SessionNotifications {
 public:
  SessionNotifications() = default;
  ~SessionNotifications() { Unregister(); }
  SessionNotifications(const SessionNotifications&) = delete;
  SessionNotifications& operator=(const SessionNotifications&) = delete;

  // True once registered; a registered window is not registered again.
  bool Register(HWND window, const SessionApi& wtsapi32);
  void Unregister();
  bool Registered() const { return window_ != nullptr; }

 private:
  HWND window_ = nullptr;
  decltype(&::WTSUnRegisterSessionNotification) unregister_ = nullptr;
};
