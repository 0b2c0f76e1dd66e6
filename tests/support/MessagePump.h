// The thread's messages pumped while a test waits: the one pump of the window suites and the
// end-to-end driver. A thread that holds a window or an out-of-context hook pumps whenever it
// waits, since another thread or process may wait on it (a sent message, an event).
#pragma once

#include <windows.h>

#include <functional>

// Dispatches what the thread's queue holds now.
void PumpMessages();
// Pumps the thread's messages for that long.
void PumpMessagesFor(DWORD milliseconds);
// Pumps the thread's messages until `done` holds or `milliseconds` have passed; true if it held.
// `done` is asked after each message and at least every 50 ms.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds);
