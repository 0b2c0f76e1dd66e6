// How often the window's status is checked again, by where its user is: at the window, at
// another one, or away from a locked or disconnected session; and which way back asks for a
// check at once.
#pragma once

// One window's pace for the checks after the show event's. Each walk of the process list costs
// the whole machine (on a shared host, every session's processes), so the window checks often
// only while the user can see it. The session's two states, locked and disconnected, are kept
// apart: a session connected again may still be locked until its user unlocks it.
class RecheckPace {
 public:
  // In this order, which the window's table of intervals follows.
  enum class Pace {
    kInFront,  // the active window: the user looks at it
    kBehind,   // another window is active: the user may come back at any time
    kStopped,  // the session is locked or disconnected: nobody can see the window
  };

  // The window became the active one. True when the status is to be checked now: the user came
  // back, in a session that is there. The first activation comes with the show event, whose
  // check has just run, and asks for none.
  bool Activated();
  void Deactivated();
  // The session was locked or unlocked, disconnected or connected again. True when the status
  // is to be checked now: the session is back, neither locked nor disconnected.
  bool Locked(bool locked);
  bool Connected(bool connected);

  Pace Now() const;

 private:
  bool Away() const { return locked_ || disconnected_; }
  // The session's state set, and whether that brought it back.
  bool Back(bool& state, bool value);

  bool activatedBefore_ = false;
  bool active_ = false;
  bool locked_ = false;
  bool disconnected_ = false;
};
