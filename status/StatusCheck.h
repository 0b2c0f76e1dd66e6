// The status check: which of the three status texts the window shows.
#pragma once

#include <string_view>

#include "StatusTexts.h"

// The executable file name of the security agent's service host process: what the check asks
// the process probe for.
inline constexpr std::string_view kAgentProcessName = "ccSvcHst.exe";

// The two questions the check puts to the system. The product answers them with the real
// probes; tests and test builds of the window answer them as they like.
struct StatusProbes {
  bool (*processExists)(std::string_view name);
  bool (*isWindows64)();
};

// The one selection: asks whether the agent runs and, only when it does not, which edition
// Windows is. Whatever the edition probe throws goes to the caller untouched. `probes` are
// StatusProbes, or whatever else answers the same two calls (the watch's, which remembers the
// edition).
template <typename Probes>
StatusText ChooseStatusText(const Probes& probes) {
  if (probes.processExists(kAgentProcessName)) {
    return RunningText();
  }
  return MissingText(probes.isWindows64());
}

// The probes this program asks: the seam between the check and the system. Each exe links
// exactly one definition. The product links the system's own (status/win/SystemProbes.cpp);
// each test build of the window links its own answers instead, so the product has no switch.
const StatusProbes& ProgramProbes();

// The check with the program's probes.
inline StatusText ChooseStatusText() { return ChooseStatusText(ProgramProbes()); }
