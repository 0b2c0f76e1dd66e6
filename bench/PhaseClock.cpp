// The profiling builds' clock: the performance counter, set back to the process's creation.
#include "PhaseClock.h"

#include <windows.h>

#include <cstdio>

#include "BenchSupport.h"

namespace {

// The performance counter's reading at the moment this process was created.
double ProcessCreatedMicroseconds() {
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  FILETIME now{};
  // The wall clock and the counter are read back to back, so that the wall-clock age of the
  // process can be taken off the counter's reading.
  GetSystemTimePreciseAsFileTime(&now);
  const double counterNow = NowMicroseconds();
  const auto ticks = [](const FILETIME& time) {
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                               time.dwLowDateTime);
  };
  // FILETIME counts 100 ns ticks, so dividing by 10 gives microseconds: a process created 5 ms ago
  // is 50,000 ticks old, and 5,000 us come off counterNow.
  return counterNow - (ticks(now) - ticks(created)) / 10.0;
}

}  // namespace

PhaseClock::PhaseClock() : createdUs_(ProcessCreatedMicroseconds()) {}

void PhaseClock::Note(const char* phase) {
  stamps_.push_back({phase, (NowMicroseconds() - createdUs_) / 1e3});
}

void PhaseClock::Write(const std::string& who, const std::string& extra) const {
  const std::vector<std::wstring> arguments = Arguments();
  // The file is written only when the results path is the sole argument; otherwise the stamps are
  // dropped.
  if (arguments.size() != 1) {
    return;
  }
  ResultFile results(arguments[0]);
  std::string line = who + " phases, ms after process creation:";
  for (const Stamp& stamp : stamps_) {
    char figure[32];
    std::snprintf(figure, sizeof(figure), " %.1f;", stamp.atMs);
    line += " " + stamp.phase + figure;
  }
  // All stamps go into one "#" note, so the phases stay on a single line.
  results.Note(line + extra);
}
