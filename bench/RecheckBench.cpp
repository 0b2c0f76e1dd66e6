// What following the agent costs: one re-check of the status over a long process list, and the
// program's CPU time while its window stays open and idle, against the fair floor's (the least
// program that shows this window, with no timer).
//
// Usage: bench_recheck <results.tsv> <sleeper.exe> <processes> <rounds> <idle seconds>
//                      <program.exe> <fair floor.exe> <wineserver's Linux pid, or 0>
// Runs in a Wine virtual desktop, so that the two windows can be shown. Under Wine the process
// list is built by the wineserver, a Linux process of its own: with its pid the bench also
// reads what the server spent meanwhile, from /proc through Wine's Z: drive.
#include <windows.h>

#include <cstdio>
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

// The user and kernel time a Linux process has used so far, in milliseconds, from the 14th and
// 15th fields of /proc/<pid>/stat (in clock ticks, which Linux gives 100 to the second);
// negative when it cannot be read.
double LinuxCpuMilliseconds(int pid) {
  if (pid <= 0) {
    return -1;
  }
  const std::wstring path = L"Z:\\proc\\" + std::to_wstring(pid) + L"\\stat";
  std::FILE* file = _wfopen(path.c_str(), L"r");
  if (file == nullptr) {
    return -1;
  }
  char line[1024] = {};
  const std::size_t read = std::fread(line, 1, sizeof(line) - 1, file);
  std::fclose(file);
  // The fields after the command's name, which is in parentheses and may hold blanks.
  const std::string text(line, read);
  const std::size_t close = text.rfind(')');
  unsigned long long user = 0;
  unsigned long long system = 0;
  if (close == std::string::npos ||
      std::sscanf(text.c_str() + close + 1,
                  " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) {
    return -1;
  }
  return static_cast<double>(user + system) * 10.0;
}

struct IdleCost {
  double program = -1;  // the process's own CPU time, as Windows reports it
  double server = -1;   // the wineserver's meanwhile, when its pid is known
};

// Starts `exe`, waits for its window of `className` to show, lets it sit for `seconds` and
// returns the CPU time used meanwhile (the start-up not counted); negative if it failed.
IdleCost IdleCpuMilliseconds(const std::wstring& exe, const wchar_t* className, int seconds,
                             int serverPid) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    return {};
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
  IdleCost used;
  if (window != nullptr) {
    // The first paint and whatever start-up left over settle before the clock starts.
    Sleep(2000);
    const double before = CpuMilliseconds(process.get());
    const double serverBefore = LinuxCpuMilliseconds(serverPid);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    used.program = CpuMilliseconds(process.get()) - before;
    const double serverAfter = LinuxCpuMilliseconds(serverPid);
    if (serverBefore >= 0 && serverAfter >= 0) {
      used.server = serverAfter - serverBefore;
    }
  }
  TerminateProcess(process.get(), 0);
  WaitForSingleObject(process.get(), 5000);
  return used;
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() != 8) {
    return 2;
  }
  ResultFile results(arguments[0]);
  if (!results.IsOpen()) {
    return 2;
  }
  const int helpers = _wtoi(arguments[2].c_str());
  const int rounds = _wtoi(arguments[3].c_str());
  const int seconds = _wtoi(arguments[4].c_str());
  const int serverPid = _wtoi(arguments[7].c_str());

  Sleepers sleepers;
  if (!sleepers.Start(arguments[1], helpers)) {
    results.Error("cannot start the helper processes");
    return 1;
  }
  // The window's watch over the system's own probes, after the show event's check: each
  // re-check walks the whole list, since no agent runs, and hands out nothing.
  StatusWatch watch(ProgramProbes());
  (void)watch.Check();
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

  const IdleCost program =
      IdleCpuMilliseconds(arguments[5], kForm1Design.className, seconds, serverPid);
  const IdleCost floor = IdleCpuMilliseconds(arguments[6], kFairFloorClassName, seconds, serverPid);
  if (program.program < 0 || floor.program < 0) {
    results.Error("the program or the fair floor did not show its window");
    return 1;
  }
  const std::string idle = std::to_string(seconds) + " s with the window open and idle, " +
                           std::to_string(helpers) + " more processes running";
  results.Row("CPU time of the process over " + idle + ", program / fair floor", "ms",
              program.program, floor.program, 0);
  if (program.server >= 0 && floor.server >= 0) {
    results.Row("CPU time of the wineserver meanwhile, program / fair floor", "ms", program.server,
                floor.server, 0);
  }
  results.Note("idle CPU: the program checks the status again every 2 s, " +
               std::to_string(seconds / 2) +
               " times in that time; under Wine the process list is built by the wineserver, "
               "whose time is not the program's, so both are given (10 ms steps)");
  return 0;
}
