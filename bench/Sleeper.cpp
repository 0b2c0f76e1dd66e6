// A process that only waits: the lookup benchmark starts a few hundred of these so that the
// process list is as long as on a busy PC. It says it is up through a named semaphore.
#include <windows.h>

#include "win32/ScopedWin.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  {
    const ScopedHandle up(OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, L"PcscBenchSleepersUp"));
    if (up) {
      ReleaseSemaphore(up.get(), 1, nullptr);
    }
  }
  Sleep(INFINITE);
  return 0;
}
