// The status check asked again while the window is open, so that the text follows the agent
// as it is installed or stopped.
#pragma once

#include <optional>
#include <string_view>

#include "StatusCheck.h"

// One per window, built on ChooseStatusText. The first check is the show event's, with its
// error; the ones after it fail silently and answer only when the text has to change. The
// edition of Windows does not change while the program runs, so it is asked once, when the
// agent is first found missing.
class StatusWatch {
 public:
  explicit StatusWatch(const StatusProbes& probes) : probes_(probes) {}

  // The check of the show event: the text to show, until the next check. What the edition probe
  // throws goes to the caller.
  const StatusText& Check();

  // The check again: the new text when it differs from the one handed out last (until the next
  // check), else null. When the edition cannot be told (its one asking failed), the text stays
  // as it is.
  const StatusText* Recheck();

 private:
  // The probes as the watch's checks ask them.
  struct Asking {
    StatusWatch& watch;
    bool mayAskEditionAgain;
    bool processExists(std::string_view name) const { return watch.probes_.processExists(name); }
    bool isWindows64() const { return watch.Edition(mayAskEditionAgain); }
  };

  // The edition, asked of the system the first time and after that remembered; asked again
  // only if `mayAskAgain` when that asking failed, else EditionUnknown is thrown.
  bool Edition(bool mayAskAgain);
  struct EditionUnknown {};

  const StatusProbes& probes_;
  bool editionAsked_ = false;
  std::optional<bool> windows64_;
  StatusText shown_;
};
