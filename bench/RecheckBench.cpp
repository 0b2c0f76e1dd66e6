// What following the agent costs: one re-check of the status over a long process list, and the
// program's CPU time while its window stays open and idle, against the fair floor's (the least
// program that shows this window, with no timer).
//
// Usage: bench_recheck <results.tsv> <sleeper.exe> <processes> <rounds> <idle seconds>
//                      <program.exe> <fair floor.exe>
// Runs in a Wine virtual desktop, so that the two windows can be shown.
#include <windows.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Sleepers.h"
#include "status/StatusWatch.h"
#include "ui/Unit1Design.h"
#include "win32/ScopedWin.h"

namespace {

constexpr int kCallsPerRound = 20;
constexpr wchar_t kFairFloorClassName[] = L"PcscBenchFairFloor";

double FileTimeMilliseconds(const FILETIME& time) {
  ULARGE_INTEGER value{};
  value.LowPart = time.dwLowDateTime;
  value.HighPart = time.dwHighDateTime;
  return static_cast<double>(value.QuadPart) / 10000.0;
}

// The user and kernel time the process has used so far, in milliseconds.
double CpuMilliseconds(HANDLE process) {
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    return -1;
  }
  return FileTimeMilliseconds(kernel) + FileTimeMilliseconds(user);
}

// Starts `exe`, waits for its window of `className` to show, lets it sit for `seconds` and
// returns the CPU time it used meanwhile (the start-up not counted); negative if it failed.
double IdleCpuMilliseconds(const std::wstring& exe, const wchar_t* className, int seconds) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    return -1;
  }
  const ScopedHandle process(info.hProcess);
  const ScopedHandle thread(info.hThread);
  HWND window = nullptr;
  for (int waited = 0; waited < 30000 && window == nullptr; waited += 50) {
    Sleep(50);
    window = FindWindowW(className, kForm1Design.caption);
    if (window != nullptr && !IsWindowVisible(window)) {
      window = nullptr;
    }
  }
  double used = -1;
  if (window != nullptr) {
    // The first paint and whatever start-up left over settle before the clock starts.
    Sleep(2000);
    const double before = CpuMilliseconds(process.get());
    Sleep(static_cast<DWORD>(seconds) * 1000);
    used = CpuMilliseconds(process.get()) - before;
  }
  TerminateProcess(process.get(), 0);
  WaitForSingleObject(process.get(), 5000);
  return used;
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() != 7) {
    return 2;
  }
  ResultFile results(arguments[0]);
  if (!results.IsOpen()) {
    return 2;
  }
  const int helpers = _wtoi(arguments[2].c_str());
  const int rounds = _wtoi(arguments[3].c_str());
  const int seconds = _wtoi(arguments[4].c_str());

  Sleepers sleepers;
  if (!sleepers.Start(arguments[1], helpers)) {
    results.Error("cannot start the helper processes");
    return 1;
  }
  // The window's watch over the system's own probes, after the show event's check: each
  // re-check walks the whole list, since no agent runs, and hands out nothing.
  StatusWatch watch(ProgramProbes());
  (void)watch.ChooseStatusText();
  std::vector<double> recheck;
  for (int round = 0; round < rounds; ++round) {
    const double start = NowMicroseconds();
    for (int i = 0; i < kCallsPerRound; ++i) {
      if (watch.Recheck()) {
        results.Error("a re-check with nothing changed handed out a text");
        return 1;
      }
    }
    recheck.push_back((NowMicroseconds() - start) / kCallsPerRound);
  }
  results.Row("re-check of the status (StatusWatch::Recheck), " + std::to_string(helpers) +
                  " more processes running",
              "us", Median(recheck));

  const double program = IdleCpuMilliseconds(arguments[5], kForm1Design.className, seconds);
  const double floor = IdleCpuMilliseconds(arguments[6], kFairFloorClassName, seconds);
  if (program < 0 || floor < 0) {
    results.Error("the program or the fair floor did not show its window");
    return 1;
  }
  results.Row("CPU time over " + std::to_string(seconds) +
                  " s with the window open and idle, program / fair floor",
              "ms", program, floor, 0);
  results.Note("idle CPU: the program re-checks every 2 s, " + std::to_string(seconds / 2) +
               " times in that minute; under Wine the process list is built by wineserver, "
               "whose time is not counted in the program's");
  return 0;
}
