// A build of the window that answers: the agent does not run, and Windows is 32-bit.
#include <string_view>

#include "status/StatusCheck.h"

namespace {

bool NothingRuns(std::string_view) { return false; }
bool Not64() { return false; }

}  // namespace

const StatusProbes& ProgramProbes() {
  static constexpr StatusProbes kAnswers{&NothingRuns, &Not64};
  return kAnswers;
}
