// Starting the program under test with a chosen show state, and never leaving it behind.
#include "Process.h"

#include <stdexcept>
#include <vector>

#include "WineDebugEnvironment.h"

Process::Process(const std::wstring& exe, WORD showState, const wchar_t* debugChannels) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showState;
  std::vector<wchar_t> environment;
  if (debugChannels != nullptr) {
    environment = EnvironmentWithWineDebug(debugChannels);
  }
  PROCESS_INFORMATION info{};
  // The path is quoted so that a path with spaces stays one argument. CreateProcessW may write
  // into its command line, which is why it gets a writable copy ending in a null.
  std::wstring commandLine = L"\"" + exe + L"\"";
  std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back(L'\0');
  // With no block built, the null environment makes the child inherit the driver's own
  // environment. CREATE_UNICODE_ENVIRONMENT is passed only with the wide block.
  if (!CreateProcessW(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE,
                      environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                      environment.empty() ? nullptr : environment.data(), nullptr, &startup,
                      &info)) {
    throw std::runtime_error("cannot start the program (error " + std::to_string(GetLastError()) +
                             ")");
  }
  process_.reset(info.hProcess);
  // Only the thread's id is kept. Its handle is closed when the constructor returns.
  const ScopedHandle thread(info.hThread);
  id_ = info.dwProcessId;
  threadId_ = info.dwThreadId;
}

// Ending the process in the destructor means a scenario that throws still stops the program.
Process::~Process() { End(); }

bool Process::End() {
  if (Running()) {
    // After this forced end, ExitCode reads 99.
    TerminateProcess(process_.get(), 99);
  }
  // Also true when the process had already exited; false if it is still running after 5 seconds.
  return WaitForExit(5000);
}

bool Process::WaitForIdle(DWORD milliseconds) const {
  // WaitForInputIdle returns 0 on success. A timeout or a failure, such as a process with no
  // message loop, gives false.
  return WaitForInputIdle(process_.get(), milliseconds) == 0;
}

bool Process::UnderWow64() const {
  BOOL wow64 = FALSE;
  return IsWow64Process(process_.get(), &wow64) != FALSE && wow64 != FALSE;
}

std::wstring Process::ImagePath() const {
  wchar_t path[MAX_PATH * 2] = {};
  DWORD size = MAX_PATH * 2;
  // size goes in as the buffer's capacity and comes back as the characters written, not counting
  // the null.
  if (QueryFullProcessImageNameW(process_.get(), 0, path, &size) == FALSE) {
    return {};
  }
  return std::wstring(path, size);
}

// A zero wait polls: a signalled handle means the process has ended.
bool Process::Running() const { return !WaitForExit(0); }

bool Process::WaitForExit(DWORD milliseconds) const {
  return WaitForSingleObject(process_.get(), milliseconds) == WAIT_OBJECT_0;
}

DWORD Process::ExitCode() const {
  DWORD code = 0;
  // While the process runs, GetExitCodeProcess gives STILL_ACTIVE (259); if the call fails, 0 is
  // returned.
  GetExitCodeProcess(process_.get(), &code);
  return code;
}
