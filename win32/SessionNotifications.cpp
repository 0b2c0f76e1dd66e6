// Registering a window for its session's changes through wtsapi32, loaded at the call.
#include "SessionNotifications.h"

#include "ProcAddress.h"
#include "SystemLibrary.h"

SessionApi LoadSessionApi() {
  SessionApi api;
  const HMODULE wtsapi32 = SystemLibrary(L"wtsapi32.dll");
  FindFunction(api.registerNotification, wtsapi32, "WTSRegisterSessionNotification");
  FindFunction(api.unregisterNotification, wtsapi32, "WTSUnRegisterSessionNotification");
  return api;
}

bool SessionNotifications::Register(HWND window, const SessionApi& wtsapi32) {
  if (Registered()) {
    return true;
  }
  // Without the way out there is no way in: every registration needs its unregistration.
  if (window == nullptr || wtsapi32.registerNotification == nullptr ||
      wtsapi32.unregisterNotification == nullptr ||
      wtsapi32.registerNotification(window, NOTIFY_FOR_THIS_SESSION) == FALSE) {
    return false;
  }
  window_ = window;
  unregister_ = wtsapi32.unregisterNotification;
  return true;
}

void SessionNotifications::Unregister() {
  if (Registered()) {
    unregister_(window_);
    window_ = nullptr;
  }
}
