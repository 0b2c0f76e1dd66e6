// The focus events a screen reader receives from the program, heard from this process as one
// does: an out-of-context WinEvent hook, and the object each event names.
#pragma once

#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

#include "MessagePump.h"

// One EVENT_OBJECT_FOCUS of the program's (or another event of the range heard), with what its
// object says of the item it names.
struct FocusEvent {
  DWORD event = EVENT_OBJECT_FOCUS;
  HWND window = nullptr;
  LONG object = 0;
  LONG child = 0;
  DWORD time = 0;     // when the program raised it, in the system's milliseconds
  LONG role = -1;     // -1 when the object could not be had
  std::wstring name;  // the focused item's name

  std::string Describe() const;
};

// Records the program's focus events while it lives, or those of another range of events.
// Under Wine 8 a hook for every process hears a 32-bit program's events where one for its
// process id hears nothing, so the events are told apart by their window's process. This thread
// must run COM.
class FocusEvents {
 public:
  explicit FocusEvents(DWORD processId, DWORD first = EVENT_OBJECT_FOCUS,
                       DWORD last = EVENT_OBJECT_FOCUS);
  ~FocusEvents();
  FocusEvents(const FocusEvents&) = delete;
  FocusEvents& operator=(const FocusEvents&) = delete;

  bool Hooked() const { return hook_ != nullptr; }
  // Hands over what came since the last call, each with its object read; PumpMessagesFor first,
  // so that the events come in.
  std::vector<FocusEvent> Take();
  // What came since the last Take, its objects not read yet.
  const std::vector<FocusEvent>& Pending() const { return events_; }
  // The events, one per line, for a failure's report.
  static std::string Describe(const std::vector<FocusEvent>& events);

 private:
  static void CALLBACK Record(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                              DWORD thread, DWORD time);

  DWORD processId_;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<FocusEvent> events_;
};

// The program's focus events while `act` runs and a second after, heard with a hook that lives
// only meanwhile, on a thread that pumps all that time.
template <typename Act>
std::vector<FocusEvent> HearFocusEvents(DWORD processId, Act act) {
  std::vector<FocusEvent> heard;
  {
    FocusEvents events(processId);
    if (!events.Hooked()) {
      return heard;
    }
    PumpMessagesFor(300);
    events.Take();  // what came before is not the act's
    act();
    PumpMessagesFor(1000);
    heard = events.Take();
  }
  return heard;
}

// The same, heard until `until` holds for what came (its objects not read yet), for at most
// `milliseconds`, and a moment after: for an act whose events a loaded machine may bring late.
template <typename Act, typename Until>
std::vector<FocusEvent> HearFocusEventsUntil(DWORD processId, Act act, Until until,
                                             DWORD milliseconds) {
  std::vector<FocusEvent> heard;
  {
    FocusEvents events(processId);
    if (!events.Hooked()) {
      return heard;
    }
    PumpMessagesFor(300);
    events.Take();
    act();
    PumpUntil([&] { return until(events.Pending()); }, milliseconds);
    PumpMessagesFor(300);
    heard = events.Take();
  }
  return heard;
}

// The item a window's client object names as focused (get_accFocus): its child id, or
// CHILDID_SELF for the object itself, or -1 for none (VT_EMPTY) or an error.
LONG AccFocusOf(HWND window);
// The focus window of the program's GUI thread, as GetGUIThreadInfo answers.
HWND FocusWindowOf(HWND form);
// Whether child `child` of a window's client object has STATE_SYSTEM_FOCUSED and
// STATE_SYSTEM_FOCUSABLE; false for both when the object cannot be read.
struct FocusState {
  bool focusable = false;
  bool focused = false;
};
FocusState FocusStateOf(HWND window, LONG child);
