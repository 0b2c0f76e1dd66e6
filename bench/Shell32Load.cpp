// What loading shell32 costs a process that has just started: the time ShellExecuteAtFirstUse
// takes and the working set it adds. The program used to pay it at every start; now the first
// click on a link does. Only the first load in a process costs anything, so each sample is a
// fresh process: this file built once more as bench_shell32_once, which links nothing that
// imports shell32 (the benchmark's shared helpers do, for the command line).
//
// Usage: bench_shell32_load <results.tsv> <samples>
#include <windows.h>
#include <psapi.h>

#include <string>
#include <vector>

#include "win32/ScopedWin.h"
#include "win32/SystemLibrary.h"

#if defined(PCSC_SHELL32_ONCE)

// User32 set up first, as in the program by the time a link can be clicked, then shell32. The
// exit code carries the figures: microseconds in the low 20 bits, KiB above; all ones when
// shell32 was there already or could not be loaded.
int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  LoadCursorW(nullptr, IDC_ARROW);
  if (GetModuleHandleW(L"shell32.dll") != nullptr) {
    return -1;
  }
  PROCESS_MEMORY_COUNTERS before{};
  before.cb = sizeof(before);
  GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before));
  LARGE_INTEGER frequency{};
  LARGE_INTEGER start{};
  LARGE_INTEGER end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (ShellExecuteAtFirstUse() == nullptr) {
    return -1;
  }
  QueryPerformanceCounter(&end);
  PROCESS_MEMORY_COUNTERS after{};
  after.cb = sizeof(after);
  GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after));
  const double micros = static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                        static_cast<double>(frequency.QuadPart);
  const auto kib = static_cast<DWORD>((after.WorkingSetSize - before.WorkingSetSize) / 1024);
  const auto us = static_cast<DWORD>(micros < 0xFFFFF ? micros : 0xFFFFF);
  return static_cast<int>(((kib & 0x7FF) << 20) | us);
}

#else

#include "BenchSupport.h"

namespace {

// bench_shell32_once.exe, beside this program.
std::wstring OnceExe() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"bench_shell32_once.exe";
}

bool RunChild(DWORD& figures) {
  const std::optional<DWORD> code = RunToTheEnd(OnceExe(), L"", 30000);
  figures = code.value_or(0xFFFFFFFF);
  return figures != 0xFFFFFFFF;
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() != 2) {
    return 2;
  }
  ResultFile results(arguments[0]);
  const int samples = _wtoi(arguments[1].c_str());
  if (!results.IsOpen() || samples < 1) {
    return 2;
  }
  std::vector<double> milliseconds;
  std::vector<double> kibibytes;
  for (int i = 0; i < samples; ++i) {
    DWORD figures = 0;
    if (!RunChild(figures)) {
      results.Error("shell32 was loaded already, or cannot be loaded from the system folder");
      return 1;
    }
    milliseconds.push_back((figures & 0xFFFFF) / 1000.0);
    kibibytes.push_back(static_cast<double>(figures >> 20));
  }
  results.Row("loading shell32 in a fresh process (now at the first click, not at start-up)",
              "ms", Median(milliseconds));
  results.Row("working set that loading shell32 adds", "KiB", Median(kibibytes));
  return 0;
}

#endif
