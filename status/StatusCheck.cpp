// The selection of the status text from the two probe answers.
#include "StatusCheck.h"

StatusText ChooseStatusText(const StatusProbes& probes) {
  if (probes.processExists(kAgentProcessName)) {
    return RunningText();
  }
  return MissingText(probes.isWindows64());
}
