// What the program did, read from outside in Wine's trace of it: its walks of the process list
// and the activations of its windows. With these debug channels in the program's environment,
// each process snapshot and each activation is traced, with the time and the id of the thread
// that made it, to the standard error Wine's processes share (the driver's log, through which
// the tier's script runs the driver), where the program's GUI thread tells its own lines apart.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// The channels the program runs with: the time, each snapshot (toolhelp), and the window
// manager's calls (win), among them each activation.
inline constexpr wchar_t kTraceChannels[] = L"+timestamp,trace+toolhelp,trace+win";

class ProgramTrace {
 public:
  // The file the program's traces go to.
  explicit ProgramTrace(std::wstring path) : path_(std::move(path)) {}

  // The times (Wine's tick count, in milliseconds: the clock of GetTickCount and of WinEvents)
  // of what that thread did so far: the process snapshots it took, and its activations of
  // `window` (SetActiveWindow, which the system calls in the thread when the window is brought
  // to the front).
  std::vector<unsigned long> Walks(DWORD thread) const;
  std::vector<unsigned long> Activations(DWORD thread, HWND window) const;

 private:
  // The times of the thread's lines whose text after the thread's id is `text`, or starts
  // with it when it ends in a blank.
  std::vector<unsigned long> Times(DWORD thread, const std::string& text) const;

  std::wstring path_;
};
