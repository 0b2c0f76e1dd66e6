// A program the driver starts and, whatever happens to the scenario, ends again.
#pragma once

#include <windows.h>

#include <string>

#include "win32/ScopedWin.h"

class Process {
 public:
  // Starts `exe` with no arguments and the given show state in its STARTUPINFO.
  // Throws std::runtime_error if it cannot be started.
  Process(const std::wstring& exe, WORD showState);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD Id() const { return id_; }
  DWORD ThreadId() const { return threadId_; }
  bool Running() const;
  // Waits for the process to end; true if it did within the time.
  bool WaitForExit(DWORD milliseconds) const;
  DWORD ExitCode() const;

 private:
  ScopedHandle process_;
  DWORD id_ = 0;
  DWORD threadId_ = 0;
};
