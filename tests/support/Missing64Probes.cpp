// The probes' answers in the window tests and in the end-to-end build whose window class is
// taken: the agent never runs and Windows is 64-bit, so the window always shows the 64-bit
// missing text, whose link the tests move the pointer on and off.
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
