// The program's focus events, heard as a screen reader hears them.
#include "FocusEvents.h"

#include <cstdio>
#include <utility>

#include "AccessibleClient.h"
#include "Utf8.h"
#include "win32/ComPtr.h"

namespace {

// The events of the one recorder whose hook is set: a WinEvent callback carries no context.
std::vector<FocusEvent>* recorded = nullptr;
// The process whose events are kept: Record drops any event from a window of another process, so
// the driver's own windows never show up.
DWORD recordedProcess = 0;

// Fills in role and name after the fact, from the accessible object the event names; if no object
// comes back, both stay as they were, and the role is only set when reading it succeeded.
void ReadObject(FocusEvent& event) {
  const EventObject named = ObjectFromEvent(event.window, event.object, event.child);
  if (FAILED(named.result) || !named.object) {
    return;
  }
  const Reading<LONG> role = ReadRole(*named.object.get(), named.child);
  if (SUCCEEDED(role.result)) {
    event.role = role.value;
  }
  event.name = ReadName(*named.object.get(), named.child).value;
}

}  // namespace

std::string FocusEvent::Describe() const {
  char handle[32];
  std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(window));
  return std::string("window ") + handle + " object " + std::to_string(object) + " child " +
         std::to_string(child) + " role " + std::to_string(role) + " name \"" + Utf8(name) + "\"";
}

// Points the shared globals at this recorder, so a recorder made later takes them over and this
// one hears nothing more; out of context, the callbacks arrive through this thread's message
// pumping.
FocusEvents::FocusEvents(DWORD processId, DWORD first, DWORD last) : processId_(processId) {
  recorded = &events_;
  recordedProcess = processId_;
  hook_ = SetWinEventHook(first, last, nullptr, &Record, 0, 0,
                          WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

// Clearing the pointer makes any callback that still arrives record nothing.
FocusEvents::~FocusEvents() {
  if (hook_ != nullptr) {
    UnhookWinEvent(hook_);
  }
  recorded = nullptr;
}

// Only the raw fields are stored here; role and name are filled in by Take.
void CALLBACK FocusEvents::Record(HWINEVENTHOOK /*hook*/, DWORD kind, HWND window, LONG object,
                                  LONG child, DWORD /*thread*/, DWORD time) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (recorded != nullptr && process == recordedProcess) {
    FocusEvent event;
    event.event = kind;
    event.window = window;
    event.object = object;
    event.child = child;
    event.time = time;
    recorded->push_back(event);
  }
}

// Empties the list as it hands it over, so each event is returned once; the objects are read at
// this point.
std::vector<FocusEvent> FocusEvents::Take() {
  std::vector<FocusEvent> taken = std::exchange(events_, {});
  for (FocusEvent& event : taken) {
    ReadObject(event);
  }
  return taken;
}

std::string FocusEvents::Describe(const std::vector<FocusEvent>& events) {
  if (events.empty()) {
    return "no focus event";
  }
  std::string lines;
  for (const FocusEvent& event : events) {
    lines += (lines.empty() ? "" : "; ") + event.Describe();
  }
  return lines;
}

// -1 when the window has no client object or its focus cannot be read.
LONG AccFocusOf(HWND window) {
  const ComPtr<IAccessible> object = ClientObject(window);
  if (!object) {
    return -1;
  }
  const Reading<LONG> focus = ReadFocus(*object.get());
  return SUCCEEDED(focus.result) ? focus.value : -1;
}

// gui starts zeroed, so a failed call yields a null focus window.
HWND FocusWindowOf(HWND form) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &gui);
  return gui.hwndFocus;
}

// Both flags stay false when there is no object or its state cannot be read.
FocusState FocusStateOf(HWND window, LONG child) {
  const ComPtr<IAccessible> object = ClientObject(window);
  FocusState state;
  if (!object) {
    return state;
  }
  const Reading<LONG> flags = ReadState(*object.get(), child);
  if (SUCCEEDED(flags.result)) {
    state.focusable = (flags.value & STATE_SYSTEM_FOCUSABLE) != 0;
    state.focused = (flags.value & STATE_SYSTEM_FOCUSED) != 0;
  }
  return state;
}
