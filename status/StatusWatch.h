// The status check asked again while the window is open, so that the text follows the agent
// as it is installed or stopped.
#pragma once

#include <optional>

#include "StatusCheck.h"

// One per window. The first check is the show event's, with its error; the ones after it fail
// silently and answer only when the text has to change. The edition of Windows does not change
// while the program runs, so it is asked once, when the agent is first found missing.
class StatusWatch {
 public:
  explicit StatusWatch(const StatusProbes& probes) : probes_(probes) {}

  // The check of the show event, in the order of ChooseStatusText(probes). What the edition
  // probe throws goes to the caller.
  StatusText ChooseStatusText();

  // The check again: the new text when it differs from the one handed out last, else nothing.
  // When the edition cannot be told (its one asking failed), the text stays as it is.
  std::optional<StatusText> Recheck();

 private:
  // What the probes say, as the text it leads to; kNone for no text at all.
  enum class Answer { kNone, kRunning, kMissing32, kMissing64 };

  // The answer now. The edition is asked the first time the agent is missing, and again only
  // if `mayAskAgain` when that asking failed; else the answer is kNone.
  Answer Ask(bool mayAskAgain);
  // Hands out the answer's text and remembers it as the one shown.
  StatusText Shown(Answer answer);

  const StatusProbes& probes_;
  bool editionAsked_ = false;
  std::optional<bool> windows64_;
  Answer shown_ = Answer::kNone;
};
