// COM for the driver's thread, as long as a scenario that reads the window as a screen reader
// does runs.
#pragma once

#include <objbase.h>

class ComThread {
 public:
  ComThread() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComThread() {
    if (ok_) {
      CoUninitialize();
    }
  }
  ComThread(const ComThread&) = delete;
  ComThread& operator=(const ComThread&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};
