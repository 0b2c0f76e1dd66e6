// Helper processes in a job of their own.
#include "Sleepers.h"

namespace {
constexpr DWORD kSleepersUpTimeoutMs = 120000;
}  // namespace

// With kill-on-close the helpers end once the job's handle closes, even if this process ends
// without running the destructor; if the job cannot be made, Start returns false.
Sleepers::Sleepers() : job_(CreateJobObjectW(nullptr, nullptr)) {
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job_) {
    SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits,
                            sizeof(limits));
  }
}

Sleepers::~Sleepers() {
  if (job_) {
    TerminateJobObject(job_.get(), 0);
  }
}

bool Sleepers::Start(const std::wstring& exe, int count) {
  if (!job_) {
    return false;
  }
  // Created before any helper starts, so each finds it by name and releases it once; a count below
  // 1 fails here, as a semaphore's maximum must be positive.
  const ScopedHandle up(CreateSemaphoreW(nullptr, 0, count, L"PcscBenchSleepersUp"));
  if (!up) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // Started suspended so the process is in the job before it runs any code.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &info)) {
      // Helpers already started stay in the job and end with it.
      return false;
    }
    const ScopedHandle process(info.hProcess);
    const ScopedHandle thread(info.hThread);
    if (!AssignProcessToJobObject(job_.get(), process.get())) {
      TerminateProcess(process.get(), 1);
      return false;
    }
    ResumeThread(thread.get());
  }
  // One successful wait per helper, each taking one release; every wait may last up to the
  // timeout.
  for (int i = 0; i < count; ++i) {
    if (WaitForSingleObject(up.get(), kSleepersUpTimeoutMs) != WAIT_OBJECT_0) {
      return false;
    }
  }
  return true;
}
