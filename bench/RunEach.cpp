// Runs the profiling builds one after another inside one Wine virtual desktop, so that none of
// them pays for a desktop starting or shutting down: each is started with the phases file as
// its argument and waited for before the next.
//
// Usage: bench_run_each <phases file> <runs> <exe>...
#include <windows.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "win32/ScopedWin.h"

namespace {

constexpr DWORD kRunTimeoutMs = 60000;
// Lets the screen settle between two programs.
constexpr DWORD kGapMs = 500;

bool RunToTheEnd(const std::wstring& exe, const std::wstring& argument) {
  std::wstring commandLine = L"\"" + exe + L"\" \"" + argument + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    return false;
  }
  const ScopedHandle process(info.hProcess);
  const ScopedHandle thread(info.hThread);
  if (WaitForSingleObject(process.get(), kRunTimeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 1);
    return false;
  }
  return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() < 3) {
    return 2;
  }
  const int runs = _wtoi(arguments[1].c_str());
  int failed = 0;
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 2; i < arguments.size(); ++i) {
      Sleep(kGapMs);
      failed += RunToTheEnd(arguments[i], arguments[0]) ? 0 : 1;
    }
  }
  return failed == 0 ? 0 : 1;
}
