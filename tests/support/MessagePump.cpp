// The thread's messages pumped while a test waits.
#include "MessagePump.h"

#include <algorithm>

void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void PumpMessagesFor(DWORD milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    PumpMessages();
    if (done()) {
      return true;
    }
    const ULONGLONG spent = GetTickCount64() - start;
    if (spent >= milliseconds) {
      return false;
    }
    // Asked again at least every 50 ms: what another process does brings this thread no message.
    const ULONGLONG wait = std::min<ULONGLONG>(milliseconds - spent, 50);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait), QS_ALLINPUT);
  }
}
