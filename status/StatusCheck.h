// The status check: which of the three status texts the window shows.
#pragma once

#include <string_view>

#include "StatusTexts.h"

// The two questions the check puts to the system. The product answers them with the real
// probes; tests and test builds of the window answer them as they like.
struct StatusProbes {
  bool (*processExists)(std::string_view name);
  bool (*isWindows64)();
};

// Asks whether the agent runs and, only when it does not, which edition Windows is.
// Whatever the edition probe throws goes to the caller untouched.
StatusText ChooseStatusText(const StatusProbes& probes);

// The same with the system's own probes; defined beside them, in the Windows-only code.
StatusText ChooseStatusText();
