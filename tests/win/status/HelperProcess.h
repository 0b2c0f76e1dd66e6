// A copy of name_helper.exe running under a file name a test chooses, for as long as the
// object lives and never longer than the test process.
#pragma once

#include <string>

#include <windows.h>

#include "win32/ScopedWin.h"

class HelperProcess {
 public:
  // Which build of the helper runs: the one beside this test (same bitness), or the one of the
  // other bitness's build, so that the lookup is seen to list 32-bit and 64-bit processes alike.
  enum class Bitness { Same, Other };

  // Copies the helper into a fresh temporary folder as `fileName`, starts it and waits until
  // the system's process list shows it. Throws std::runtime_error when any step fails, also
  // when the other bitness's helper has not been built.
  explicit HelperProcess(const std::string& fileName, Bitness bitness = Bitness::Same);
  // Closes the helper's input so that it ends, kills it if it does not, and removes the copy.
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;

  // The full path the helper runs from.
  const std::string& Path() const { return path_; }
  DWORD ProcessId() const { return processId_; }

 private:
  std::string folder_;
  std::string path_;
  // The job kills the helper when its last handle closes, which happens also when the test
  // process dies before any destructor runs.
  ScopedHandle job_;
  ScopedHandle process_;
  ScopedHandle input_;  // the writing end of the helper's standard input
  DWORD processId_ = 0;
};
