// The program's probes in the window tests: the agent never runs and Windows is 64-bit, so the
// window always shows the 64-bit missing text, whose link the pointer is moved on and off.
#include <string_view>

#include "status/StatusCheck.h"

namespace {
bool NothingRuns(std::string_view) { return false; }
bool Is64() { return true; }
}  // namespace

const StatusProbes& ProgramProbes() {
  static constexpr StatusProbes kAnswers{&NothingRuns, &Is64};
  return kAnswers;
}
