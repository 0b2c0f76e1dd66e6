// The status check asked again while the window is open.
#include "StatusWatch.h"

StatusWatch::Answer StatusWatch::Ask(bool mayAskAgain) {
  if (probes_.processExists(kAgentProcessName)) {
    return Answer::kRunning;
  }
  if (!windows64_) {
    if (editionAsked_ && !mayAskAgain) {
      return Answer::kNone;
    }
    editionAsked_ = true;
    windows64_ = probes_.isWindows64();
  }
  return *windows64_ ? Answer::kMissing64 : Answer::kMissing32;
}

StatusText StatusWatch::Shown(Answer answer) {
  shown_ = answer;
  return answer == Answer::kRunning ? RunningText() : MissingText(answer == Answer::kMissing64);
}

StatusText StatusWatch::ChooseStatusText() { return Shown(Ask(true)); }

std::optional<StatusText> StatusWatch::Recheck() {
  Answer answer = Answer::kNone;
  try {
    answer = Ask(false);
  } catch (...) {
    // Only the edition probe throws, and a re-check has no error box: the text stays.
    return std::nullopt;
  }
  if (answer == Answer::kNone || answer == shown_) {
    return std::nullopt;
  }
  return Shown(answer);
}
