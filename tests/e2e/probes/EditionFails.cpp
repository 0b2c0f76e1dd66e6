// A build of the window whose edition query fails the way a bad process handle makes it fail.
#include <stdexcept>
#include <string_view>

#include "status/StatusCheck.h"

namespace {

bool NothingRuns(std::string_view) { return false; }
bool EditionFails() { throw std::runtime_error("IsWindows64: bad process handle"); }

}  // namespace

const StatusProbes& ProgramProbes() {
  static constexpr StatusProbes kAnswers{&NothingRuns, &EditionFails};
  return kAnswers;
}
