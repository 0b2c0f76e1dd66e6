// The selection of the status text from the two probe answers: a watch's first check, whose
// order of questions is the one selection the program has.
#include "StatusCheck.h"

#include "StatusWatch.h"

StatusText ChooseStatusText(const StatusProbes& probes) {
  return StatusWatch(probes).ChooseStatusText();
}
