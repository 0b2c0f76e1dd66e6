// ProcessExists over a long process list against a bare walk of the same snapshot that
// compares nothing: what the lookup adds to the system's own cost.
//
// Usage: bench_lookup <results.tsv> <sleeper.exe> <processes> <rounds>
#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Sleepers.h"
#include "status/win/ProcessLookup.h"
#include "status/StatusCheck.h"
#include "win32/ScopedWin.h"

namespace {

constexpr int kCallsPerRound = 20;

// The floor: one snapshot, every entry read, nothing compared.
int BareWalk() {
  const ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) {
    return 0;
  }
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  int entries = 0;
  if (Process32First(snapshot.get(), &entry)) {
    do {
      ++entries;
    } while (Process32Next(snapshot.get(), &entry));
  }
  return entries;
}

// The snapshot alone, taken and closed: how much of either walk is the system's.
int SnapshotOnly() {
  const ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  return snapshot ? 1 : 0;
}

template <typename Call>
double MicrosecondsPerCall(Call call) {
  const double start = NowMicroseconds();
  for (int i = 0; i < kCallsPerRound; ++i) {
    call();
  }
  return (NowMicroseconds() - start) / kCallsPerRound;
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() != 4) {
    return 2;
  }
  ResultFile results(arguments[0]);
  if (!results.IsOpen()) {
    return 2;
  }
  const int helpers = _wtoi(arguments[2].c_str());
  const int rounds = _wtoi(arguments[3].c_str());

  int entries = 0;
  {
    Sleepers sleepers;
    if (!sleepers.Start(arguments[1], helpers)) {
      results.Error("cannot start the helper processes");
      return 1;
    }
    entries = BareWalk();
    if (ProcessExists(kAgentProcessName)) {
      results.Error("a process with the agent's name runs: the lookup would stop early");
      return 1;
    }

    std::vector<double> lookup;
    std::vector<double> bare;
    std::vector<double> snapshot;
    // One of each per round, the order turned every round, so drift hits both alike.
    for (int round = 0; round < rounds; ++round) {
      const auto timeLookup = [&] {
        lookup.push_back(MicrosecondsPerCall([] { return ProcessExists(kAgentProcessName); }));
      };
      const auto timeBare = [&] { bare.push_back(MicrosecondsPerCall(BareWalk)); };
      if (round % 2 == 0) {
        timeLookup();
        timeBare();
      } else {
        timeBare();
        timeLookup();
      }
      snapshot.push_back(MicrosecondsPerCall(SnapshotOnly));
    }
    results.Row("ProcessExists over " + std::to_string(entries) + " processes (floor: bare walk)",
                "us", Median(lookup), Median(bare), 1.2);
    results.Note("lookup: " + std::to_string(rounds) + " rounds of " +
                 std::to_string(kCallsPerRound) + " calls each; the snapshot alone (taken and "
                 "closed) costs " + std::to_string(static_cast<int>(Median(snapshot) + 0.5)) +
                 " us of that");
  }
  // The job's end took the helpers with it; say so if any outlived it.
  Sleep(500);
  const int left = BareWalk();
  if (left > entries - helpers + 5) {
    results.Note("after the job ended " + std::to_string(left) + " processes were still listed");
  }
  return 0;
}
