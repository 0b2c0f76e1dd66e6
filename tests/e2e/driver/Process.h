// A program the driver starts and, whatever happens to the scenario, ends again.
#pragma once

#include <windows.h>

#include <string>

#include "win32/ScopedWin.h"

class Process {
 public:
  // Starts `exe` with no arguments and the given show state in its STARTUPINFO, and with
  // `debugChannels`, if any, as Wine's debug channels (WINEDEBUG) in its environment. Throws
  // std::runtime_error if it cannot be started.
  Process(const std::wstring& exe, WORD showState, const wchar_t* debugChannels = nullptr);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.get(); }
  DWORD ThreadId() const { return threadId_; }
  bool Running() const;
  // Waits for the process to end; true if it did within the time.
  bool WaitForExit(DWORD milliseconds) const;
  DWORD ExitCode() const;
  // Waits until the program waits for input in its message loop; true if it did in time.
  bool WaitForIdle(DWORD milliseconds) const;
  // Whether the process runs under WOW64: a 32-bit program on 64-bit Windows.
  bool UnderWow64() const;
  // The file the process was started from, as the system names it.
  std::wstring ImagePath() const;
  // Ends the process if it still runs; true once it has ended.
  bool End();

 private:
  ScopedHandle process_;
  DWORD id_ = 0;
  DWORD threadId_ = 0;
};
