// Runs the profiling builds one after another inside one Wine virtual desktop, so that none of
// them pays for a desktop starting or shutting down: each is started with the phases file as
// its argument and waited for before the next.
//
// Usage: bench_run_each <phases file> <runs> <exe>...
#include <windows.h>

#include <string>
#include <vector>

#include "BenchSupport.h"

namespace {

constexpr DWORD kRunTimeoutMs = 60000;
// Lets the screen settle between two programs.
constexpr DWORD kGapMs = 500;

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
      failed += RunToTheEnd(arguments[i], L"\"" + arguments[0] + L"\"", kRunTimeoutMs) ? 0 : 1;
    }
  }
  return failed == 0 ? 0 : 1;
}
