// What following the agent costs: one re-check of the status over a long process list, and,
// with the window open and left alone, the walks of the process list per minute and the CPU
// time of the program and of the wineserver per minute, with the window in front, behind
// another window and in a locked session, against the fair floor's (the least program that
// shows this window, with no timer).
//
// Usage: bench_recheck <results.tsv> <sleeper.exe> <processes> <rounds> <seconds per state>
//                      <program.exe> <fair floor.exe> <wineserver's Linux pid, or 0>
//                      <the file this program's standard error goes to>
// Runs in a Wine virtual desktop, so that the windows can be shown. Under Wine the process list
// is built by the wineserver, a Linux process of its own: with its pid the bench also reads
// what the server spent meanwhile, from /proc through Wine's Z: drive. The programs run with
// Wine's toolhelp channel on, which traces each process snapshot, tagged with the thread, to
// the standard error they share with this bench: the walks are counted there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "MessagePump.h"
#include "Sleepers.h"
#include "WindowInFront.h"
#include "WineDebugEnvironment.h"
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

// Where the window sits while it is left alone, in the order the bench takes it there.
enum State { kInFront, kBehind, kLocked, kStates };
constexpr const char* kStateNames[kStates] = {"in front", "behind another window",
                                              "in a locked session"};

struct StateCost {
  double walks = -1;    // the program's process snapshots, from its trace
  double program = -1;  // the process's own CPU time, as Windows reports it
  double server = -1;   // the wineserver's meanwhile, when its pid is known
};

// The process snapshots the thread has taken so far, in Wine's trace at `tracePath`: lines
// "0024:trace:toolhelp:CreateToolhelp32Snapshot 2,0", the thread's id in hex first.
long Snapshots(const std::wstring& tracePath, DWORD thread) {
  std::FILE* file = _wfopen(tracePath.c_str(), L"r");
  if (file == nullptr) {
    return -1;
  }
  long count = 0;
  char line[512];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(line, &end, 16);
    if (id == thread && std::strncmp(end, ":trace:toolhelp:CreateToolhelp32Snapshot", 40) == 0) {
      ++count;
    }
  }
  std::fclose(file);
  return count;
}

// The session's change, sent to each of the process's top-level windows as the system sends it
// to those registered for it (Wine never does).
void TellSession(DWORD processId, WPARAM change) {
  struct Target {
    DWORD processId;
    WPARAM change;
  } target{processId, change};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        const auto* t = reinterpret_cast<const Target*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == t->processId) {
          DWORD_PTR result = 0;
          SendMessageTimeoutW(window, WM_WTSSESSION_CHANGE, t->change, 0, SMTO_NORMAL, 5000,
                              &result);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&target));
}

// Brings the window to the front and waits, pumping this thread's messages, until it is there.
void BringToFront(HWND window) {
  SetForegroundWindow(window);
  PumpUntil([&] { return GetForegroundWindow() == window; }, 5000);
}

// Starts `exe`, waits for its window of `className` to show, then leaves it alone `seconds` in
// each state, one after another: in front, behind a window of the bench's, and in front again
// with the session locked. What it used in each, the start-up not counted; an empty result if
// its window never showed.
std::vector<StateCost> StateCosts(const std::wstring& exe, const wchar_t* className, int seconds,
                                  int serverPid, const std::wstring& tracePath) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  std::vector<wchar_t> environment = EnvironmentWithWineDebug(L"trace+toolhelp");
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &info)) {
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
  std::vector<StateCost> costs;
  if (window != nullptr) {
    // The first paint and whatever start-up left over settle before the clock starts.
    PumpMessagesFor(2000);
    for (int state = kInFront; state < kStates; ++state) {
      std::optional<WindowInFront> other;
      if (state == kBehind) {
        other.emplace();
      } else {
        BringToFront(window);
      }
      if (state == kLocked) {
        TellSession(info.dwProcessId, WTS_SESSION_LOCK);
      }
      StateCost cost;
      const long walksBefore = Snapshots(tracePath, info.dwThreadId);
      const double before = CpuMilliseconds(process.get());
      const double serverBefore = LinuxCpuMilliseconds(serverPid);
      PumpMessagesFor(static_cast<DWORD>(seconds) * 1000);
      const long walksAfter = Snapshots(tracePath, info.dwThreadId);
      cost.program = CpuMilliseconds(process.get()) - before;
      const double serverAfter = LinuxCpuMilliseconds(serverPid);
      if (serverBefore >= 0 && serverAfter >= 0) {
        cost.server = serverAfter - serverBefore;
      }
      if (walksBefore >= 0 && walksAfter >= 0) {
        cost.walks = static_cast<double>(walksAfter - walksBefore);
      }
      costs.push_back(cost);
    }
    TellSession(info.dwProcessId, WTS_SESSION_UNLOCK);
  }
  TerminateProcess(process.get(), 0);
  WaitForSingleObject(process.get(), 5000);
  return costs;
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() != 9) {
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

  const std::wstring& tracePath = arguments[8];
  const std::vector<StateCost> program =
      StateCosts(arguments[5], kForm1Design.className, seconds, serverPid, tracePath);
  const std::vector<StateCost> floor =
      StateCosts(arguments[6], kFairFloorClassName, seconds, serverPid, tracePath);
  if (program.size() != kStates || floor.size() != kStates) {
    results.Error("the program or the fair floor did not show its window");
    return 1;
  }
  // Each figure per minute, from `seconds` in the state.
  const double perMinute = 60.0 / seconds;
  for (int state = kInFront; state < kStates; ++state) {
    const std::string where = std::string(" per minute, window ") + kStateNames[state];
    const StateCost& p = program[static_cast<std::size_t>(state)];
    const StateCost& f = floor[static_cast<std::size_t>(state)];
    if (p.walks < 0) {
      results.Error("the program's trace could not be read");
      return 1;
    }
    results.Row("walks of the process list" + where + ", program / fair floor", "1",
                p.walks * perMinute, f.walks * perMinute, 0);
    results.Row("CPU time of the process" + where + ", program / fair floor", "ms",
                p.program * perMinute, f.program * perMinute, 0);
    if (p.server >= 0 && f.server >= 0) {
      results.Row("CPU time of the wineserver" + where + ", program / fair floor", "ms",
                  p.server * perMinute, f.server * perMinute, 0);
    }
  }
  results.Note("following the agent: each state measured for " + std::to_string(seconds) +
               " s with the window left alone and " + std::to_string(helpers) +
               " more processes running; the program checks the status again every 2 s in "
               "front, every 30 s behind another window and not at all in a locked session. "
               "Under Wine the process list is built by the wineserver, whose time is not the "
               "program's, so both are given (10 ms steps)");
  return 0;
}
