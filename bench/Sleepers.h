// Helper processes that only wait, started by the hundred to give the process list the length
// of a busy office PC's.
#pragma once

#include <windows.h>

#include <string>

#include "win32/ScopedWin.h"

// Helper processes in a job that ends them all when its handle closes, whatever happens here.
class Sleepers {
 public:
  Sleepers();
  ~Sleepers();
  Sleepers(const Sleepers&) = delete;
  Sleepers& operator=(const Sleepers&) = delete;

  // Starts `count` copies of `exe` and waits until each has said it is up; false if any could
  // not be started or did not come up in time.
  bool Start(const std::wstring& exe, int count);

 private:
  ScopedHandle job_;
};
