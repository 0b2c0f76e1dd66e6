// The program's probes as the product links them: the system's own.
#include "ProcessLookup.h"
#include "WindowsEdition.h"
#include "status/StatusCheck.h"

const StatusProbes& ProgramProbes() {
  static constexpr StatusProbes kSystem{&ProcessExists, &IsWindows64};
  return kSystem;
}
