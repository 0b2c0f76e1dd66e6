// The pace of the window's checks after the show event's: which events ask for a check at once,
// and how often the timer checks after each, in front, behind, locked and disconnected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringPrinters.h"
#include "status/RecheckPace.h"

namespace {

using Pace = RecheckPace::Pace;

// Each enumerator stands for one call on RecheckPace; the kLocked/kUnlocked and
// kDisconnected/kConnected pairs share a method and differ only in its bool argument, as Apply
// shows.
enum class Event { kActivated, kDeactivated, kLocked, kUnlocked, kDisconnected, kConnected };

// Gives an event a readable name for failure messages; the "?" after the switch covers a value
// that matches no enumerator.
const char* NameOf(Event event) {
  switch (event) {
    case Event::kActivated:
      return "activated";
    case Event::kDeactivated:
      return "deactivated";
    case Event::kLocked:
      return "locked";
    case Event::kUnlocked:
      return "unlocked";
    case Event::kDisconnected:
      return "disconnected";
    case Event::kConnected:
      return "connected";
  }
  return "?";
}

// Paces are compared by name rather than by value, so a failure prints words such as "in front"
// instead of a raw enum value.
const char* NameOf(Pace pace) {
  switch (pace) {
    case Pace::kInFront:
      return "in front";
    case Pace::kBehind:
      return "behind";
    case Pace::kStopped:
      return "stopped";
  }
  return "?";
}

// Sends one event to the pace and returns whether it asks for a check at once. Deactivated returns
// nothing, so it counts as never asking, and the first case's second step expects false for it.
bool Apply(RecheckPace& pace, Event event) {
  switch (event) {
    case Event::kActivated:
      return pace.Activated();
    case Event::kDeactivated:
      pace.Deactivated();
      return false;
    case Event::kLocked:
      return pace.Locked(true);
    case Event::kUnlocked:
      return pace.Locked(false);
    case Event::kDisconnected:
      return pace.Connected(false);
    case Event::kConnected:
      return pace.Connected(true);
  }
  return false;
}

// One step: the event, whether it asks for a check at once, and the pace after it.
struct Step {
  // The event sent to the pace in this step.
  Event event;
  // Whether Apply must report that this event asks for an immediate check.
  bool checkNow;
  // The pace the object must report through Now() right after the event.
  Pace after;
};

// A named run of steps, each applied in order to a fresh RecheckPace.
struct Case {
  const char* name;
  std::vector<Step> steps;
};

using E = Event;
using P = Pace;

// Across these cases, an event asks for a check only when it brings the window out of a stopped or
// behind state into a running one. Examples are a second activation after a deactivation, an
// unlock while connected, or a connect while unlocked. The first activation, which comes from
// showing the window, asks for none.
TEST(RecheckPace, EachEventAsksForACheckOnlyOnTheWayBackAndSetsThePace) {
  const Case cases[] = {
      {"the show's activation asks nothing; the user's return does",
       {{E::kActivated, false, P::kInFront},
        {E::kDeactivated, false, P::kBehind},
        {E::kActivated, true, P::kInFront}}},
      {"shown without activation, the window is behind",
       {{E::kDeactivated, false, P::kBehind}}},
      {"locked in front, unlocked: back in front at once",
       {{E::kActivated, false, P::kInFront},
        {E::kLocked, false, P::kStopped},
        {E::kUnlocked, true, P::kInFront}}},
      {"locked behind, unlocked: back behind, checked at once",
       {{E::kActivated, false, P::kInFront},
        {E::kDeactivated, false, P::kBehind},
        {E::kLocked, false, P::kStopped},
        {E::kUnlocked, true, P::kBehind}}},
      {"disconnected and connected again",
       {{E::kActivated, false, P::kInFront},
        {E::kDisconnected, false, P::kStopped},
        {E::kConnected, true, P::kInFront}}},
      {"connected again to a session still locked: nothing until it is unlocked",
       {{E::kActivated, false, P::kInFront},
        {E::kLocked, false, P::kStopped},
        {E::kDisconnected, false, P::kStopped},
        {E::kConnected, false, P::kStopped},
        {E::kUnlocked, true, P::kInFront}}},
      {"unlocked while still disconnected: nothing until it is connected",
       {{E::kActivated, false, P::kInFront},
        {E::kDisconnected, false, P::kStopped},
        {E::kLocked, false, P::kStopped},
        {E::kUnlocked, false, P::kStopped},
        {E::kConnected, true, P::kInFront}}},
      {"an activation in a locked session checks nothing, and the unlock finds it in front",
       {{E::kActivated, false, P::kInFront},
        {E::kDeactivated, false, P::kBehind},
        {E::kLocked, false, P::kStopped},
        {E::kActivated, false, P::kStopped},
        {E::kUnlocked, true, P::kInFront}}},
      {"a second lock or unlock changes nothing",
       {{E::kActivated, false, P::kInFront},
        {E::kLocked, false, P::kStopped},
        {E::kLocked, false, P::kStopped},
        {E::kUnlocked, true, P::kInFront},
        {E::kUnlocked, false, P::kInFront},
        {E::kConnected, false, P::kInFront}}},
  };
  // Each case gets its own RecheckPace, so no state carries over between cases.
  for (const Case& each : cases) {
    RecheckPace pace;
    // Steps are numbered from 1 in messages: the index is raised before the step is checked.
    int index = 0;
    for (const Step& step : each.steps) {
      ++index;
      // The event is applied before Now() is read, so the expected pace is the state after the
      // event.
      const bool checkNow = Apply(pace, step.event);
      EXPECT_EQ(checkNow, step.checkNow)
          << each.name << ": step " << index << " (" << NameOf(step.event) << ")";
      EXPECT_STREQ(NameOf(pace.Now()), NameOf(step.after))
          << each.name << ": after step " << index << " (" << NameOf(step.event) << ")";
    }
  }
}

}  // namespace
