// The pace of the window's checks after the show event's.
#include "RecheckPace.h"

#include <utility>

bool RecheckPace::Activated() {
  active_ = true;
  // std::exchange yields the old flag, so the first activation returns false; later ones ask for a
  // check only outside a locked or disconnected session.
  return std::exchange(activatedBefore_, true) && !Away();
}

void RecheckPace::Deactivated() { active_ = false; }

bool RecheckPace::Back(bool& state, bool value) {
  const bool wasAway = Away();
  // True only on the step from away to present: unlocking while still disconnected returns false.
  state = value;
  return wasAway && !Away();
}

bool RecheckPace::Locked(bool locked) { return Back(locked_, locked); }

bool RecheckPace::Connected(bool connected) { return Back(disconnected_, !connected); }

RecheckPace::Pace RecheckPace::Now() const {
  if (Away()) {
    return Pace::kStopped;
  }
  return active_ ? Pace::kInFront : Pace::kBehind;
}
