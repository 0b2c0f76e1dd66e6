// Starting and ending the named copies of name_helper.exe.
#include "HelperProcess.h"

#include <cstring>
#include <stdexcept>
#include <vector>

// tlhelp32.h needs the types of windows.h first.
#include <tlhelp32.h>

namespace {

// The error number is read at throw time, so Fail must come straight after the call that failed.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("HelperProcess: " + what + " failed, error " +
                           std::to_string(::GetLastError()));
}

// A length equal to the buffer size means the path was cut short. The buffer then doubles, 260 to
// 520 and so on, and the call is tried again. The folder comes back without a trailing separator.
std::string FolderOfThisProgram() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      Fail("GetModuleFileNameA");
    }
    if (length < path.size()) {
      std::string result(path.data(), length);
      return result.substr(0, result.find_last_of("\\/"));
    }
    path.resize(path.size() * 2);
  }
}

// The name joins process id, tick count and attempt number. Only ERROR_ALREADY_EXISTS leads to
// another attempt, and after attempt 101 even that fails.
std::string FreshTempFolder() {
  char temp[MAX_PATH + 1];
  if (::GetTempPathA(sizeof temp, temp) == 0) {
    Fail("GetTempPathA");
  }
  for (unsigned attempt = 0;; ++attempt) {
    std::string folder = std::string(temp) + "pcsc-helper-" +
                               std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(::GetTickCount()) + "-" + std::to_string(attempt);
    if (::CreateDirectoryA(folder.c_str(), nullptr)) {
      return folder;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS || attempt > 100) {
      Fail("CreateDirectoryA " + folder);
    }
  }
}

// Looked up by process id, with the test's own walk, so that waiting for the helper does not
// lean on the lookup under test.
bool IsListed(DWORD processId) {
  // A failed snapshot reads as "not listed", so the caller's wait simply tries again.
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return false;
  }
  const ScopedHandle owner(snapshot);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32First(snapshot, &entry); more;
       more = ::Process32Next(snapshot, &entry)) {
    // Besides a matching id, the entry must carry a non-empty name.
    if (entry.th32ProcessID == processId && entry.szExeFile[0] != '\0') {
      return true;
    }
  }
  return false;
}

}  // namespace

HelperProcess::HelperProcess(const std::string& fileName, Bitness bitness) {
  const std::string source = bitness == Bitness::Same
                                 ? FolderOfThisProgram() + "\\" + PCSC_NAME_HELPER
                                 : std::string(PCSC_OTHER_BITNESS_HELPER);
  folder_ = FreshTempFolder();
  path_ = folder_ + "\\" + fileName;
  // With TRUE, the copy fails if a file of that name already exists in the fresh folder.
  if (!::CopyFileA(source.c_str(), path_.c_str(), TRUE)) {
    path_.clear();
    Fail("CopyFileA " + source);
  }

  job_.reset(::CreateJobObjectA(nullptr, nullptr));
  if (job_.get() == nullptr) {
    Fail("CreateJobObjectA");
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  // The helper dies when the job's last handle closes.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!::SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
    Fail("SetInformationJobObject");
  }

  // Only the reading end goes to the helper; the writing end stays ours alone.
  SECURITY_ATTRIBUTES inheritable{};
  inheritable.nLength = sizeof inheritable;
  inheritable.bInheritHandle = TRUE;
  ScopedHandle helperInput;
  // The first handle is the reading end and goes to helperInput; the second, the writing end, goes
  // to input_. Both are inheritable at first, which is why the writing end's flag is cleared next.
  // If the helper held the writing end, closing input_ would not end its input.
  if (!::CreatePipe(helperInput.Receive(), input_.Receive(), &inheritable, 0)) {
    Fail("CreatePipe");
  }
  if (!::SetHandleInformation(input_.get(), HANDLE_FLAG_INHERIT, 0)) {
    Fail("SetHandleInformation");
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = helperInput.get();
  // No output: the helper must not hold the test runner's pipes.
  startup.hStdOutput = nullptr;
  startup.hStdError = nullptr;
  // The path is quoted, since it may contain spaces. CreateProcessA may write to the command line,
  // so it gets a writable buffer.
  std::string commandLine = "\"" + path_ + "\"";
  PROCESS_INFORMATION started{};
  // Suspended until it is in the job, so that it is never outside it.
  if (!::CreateProcessA(path_.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, folder_.c_str(), &startup,
                        &started)) {
    Fail("CreateProcessA " + path_);
  }
  process_.reset(started.hProcess);
  // The thread handle is only needed to resume the helper. It is closed when the constructor ends.
  const ScopedHandle thread(started.hThread);
  processId_ = started.dwProcessId;
  // A process that cannot join the job is killed while still suspended, before it runs.
  if (!::AssignProcessToJobObject(job_.get(), process_.get())) {
    ::TerminateProcess(process_.get(), 1);
    Fail("AssignProcessToJobObject");
  }
  if (::ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
    Fail("ResumeThread");
  }

  // The list is polled every 10 ms, and the wait gives up once the counted waits pass 20 seconds.
  for (int waited = 0; !IsListed(processId_); waited += 10) {
    if (waited > 20000) {
      Fail("waiting for " + fileName + " in the process list");
    }
    ::Sleep(10);
  }
}

HelperProcess::~HelperProcess() {
  // Closing the writing end first lets the helper end by itself. Only if it has not ended after 5
  // seconds is the job killed, followed by another wait of up to 5 seconds.
  input_.reset();
  if (process_.get() != nullptr && ::WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0) {
    ::TerminateJobObject(job_.get(), 1);
    ::WaitForSingleObject(process_.get(), 5000);
  }
  process_.reset();
  job_.reset();
  // The file is deleted before the folder, because RemoveDirectoryA removes only an empty folder.
  if (!path_.empty()) {
    ::DeleteFileA(path_.c_str());
  }
  ::RemoveDirectoryA(folder_.c_str());
}
