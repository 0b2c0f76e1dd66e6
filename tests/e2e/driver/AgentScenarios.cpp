// The agent: found at the start under either name, followed while the window is open (at the
// pace of where the user is: in front, behind another window, away from a locked or
// disconnected session), and the window's words copied with Ctrl+C for the missing text and the
// running one.
#include <windows.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AccessibleClient.h"
#include "ClipboardText.h"
#include "FocusEvents.h"
#include "Input.h"
#include "Label.h"
#include "MessagePump.h"
#include "PlainStatus.h"
#include "ProgramWindows.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "Screen.h"
#include "WindowInFront.h"
#include "win32/Clipboard.h"

namespace {

// What Ctrl+C must put on the clipboard: the caption, the status a line per line, and with the
// missing text the link's address.
std::wstring ExpectedCopyText(const Session& s, bool running) {
  const std::wstring rule = L"---------------------------\r\n";
  return rule + kFormCaption + L"\r\n" + rule +
         (running ? kRunningStatus
                  : kMissingStatus + L"\r\n" + Wide(ExpectedAddress(s.Settings().bits))) +
         L"\r\n" + rule;
}

// The form brought to the front, Ctrl+C pressed, and what the clipboard then holds (waiting a
// while for the program to answer).
std::wstring CopiedText(const Session& s) {
  PutUnicodeText(nullptr, L"");
  s.Activate();
  Chord({VK_CONTROL}, 'C');
  std::wstring copied;
  WaitUntil(
      [&] {
        copied = ClipboardText();
        return !copied.empty();
      },
      3000);
  return copied;
}

// Whether the label shows, with no input at all, the running text (no link, no bullets, two
// lines) or the missing one (two bullets and a blue link), read from the screen.
bool LabelShows(const Session& s, Status text) {
  const LabelReading r = ReadLabel(Screenshot::Take(), s.LabelOnScreen());
  if (text == Status::kRunning) {
    return r.dark > 200 && r.textRows == 2 && r.bullets.empty() && r.blue == 0;
  }
  return r.dark > 200 && r.bullets.size() == 2 && r.blue > 20;
}

// How long the pace scenarios count the program's walks: in front, where one comes every 2 s;
// behind another window, where at most one may come (one every 30 s); and away from a locked or
// disconnected session, where none may.
constexpr DWORD kInFrontCount = 12000;
constexpr DWORD kBehindCount = 24000;
constexpr DWORD kAwayCount = 12000;
// "At once" on coming back: the answer comes with the activation, well before the front's first
// tick, 2000 ms after it.
constexpr DWORD kAtOnce = 1000;

long Count(const std::vector<unsigned long>& walks, std::size_t since) {
  return static_cast<long>(walks.size() - since);
}

// The program's own event for its status text (child 1 of the group box's client object).
bool IsStatusTextChange(const FocusEvent& event, HWND groupBox) {
  return event.event == EVENT_OBJECT_NAMECHANGE && event.window == groupBox &&
         event.object == OBJID_CLIENT && event.child == 1;
}

// A change of the session, sent to each of the program's windows as the system sends it to the
// windows registered for it (Wine never does). Sent, so each window has handled it when this
// returns; false when one did not answer.
bool TellSession(const Session& s, WPARAM change) {
  DWORD session = 0;
  ProcessIdToSessionId(s.Program().Id(), &session);
  int unanswered = 0;
  for (const HWND window : TopLevelWindows(s.Program().Id())) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, WM_WTSSESSION_CHANGE, change, static_cast<LPARAM>(session),
                            SMTO_NORMAL, kLoadedMachineWait, &result) == 0) {
      ++unanswered;
    }
  }
  return unanswered == 0;
}

bool Preconditions(Session& s) {
  Checks& c = s.Check();
  return c.Expect(!s.Settings().agent.empty(), "--agent names a program to run") &&
         c.Expect(!s.Settings().trace.empty(), "--trace names the file of the program's trace") &&
         Launch(s, SW_SHOWNORMAL);
}

}  // namespace

void ScenarioAgent(Session& s) {
  Checks& c = s.Check();
  if (!c.Expect(!s.Settings().agent.empty(), "--agent names a program to run")) {
    return;
  }
  const std::unique_ptr<Process> agent = StartAgent(s);
  if (!agent) {
    return;
  }
  Settle(500);
  c.Expect(agent->Running(), "the stand-in agent runs");
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Status::kRunning);
  s.SaveScreenshot();
  EndByEsc(s);
}

// Ctrl+C copies as the system's message boxes do: the caption, the status a line per line,
// and the link's address; the window stays open. C with other modifiers copies nothing.
void ScenarioCopy(Session& s) {
  Checks& c = s.Check();
  std::unique_ptr<Process> agent;
  if (!s.Settings().agent.empty()) {
    agent = StartAgent(s);
    if (!agent) {
      return;
    }
    Settle(500);
  }
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, agent ? Status::kRunning : Status::kMissing);
  const std::wstring expected = ExpectedCopyText(s, agent != nullptr);

  const std::wstring before = L"what the clipboard held before";
  struct Case {
    const char* name;
    std::initializer_list<WORD> modifiers;
    bool copies;
  };
  const Case cases[] = {
      {"C alone", {}, false},
      {"Ctrl+Shift+C", {VK_CONTROL, VK_SHIFT}, false},
      {"Ctrl+C", {VK_CONTROL}, true},
  };
  for (const Case& each : cases) {
    PutUnicodeText(nullptr, before);
    c.Expect(s.Activate(), std::string("the form is in front before ") + each.name);
    Chord(each.modifiers, 'C');
    if (each.copies) {
      std::wstring copied;
      WaitUntil(
          [&] {
            copied = ClipboardText();
            return copied == expected;
          },
          3000);
      c.Expect(copied == expected,
               std::string(each.name) +
                   " puts the caption, the status and the address "
                   "on the clipboard",
               Utf8(copied));
    } else {
      Settle(500);
      const std::wstring held = ClipboardText();
      c.Expect(held == before, std::string(each.name) + " leaves the clipboard alone", Utf8(held));
    }
    Settle(300);
    c.Expect(s.Program().Running() && IsWindowVisible(s.Form()),
             std::string("after ") + each.name + " the window is still open");
  }
  s.SaveScreenshot();
  if (agent) {
    c.Expect(agent->End(), "the stand-in agent is ended");
  }
  EndByEsc(s);
}

// The status follows the agent with nobody at the keyboard: an agent started while the window
// is open brings the running text within two ticks of the 2 s timer, and its end brings the
// missing text back with the 64-bit link. Nothing else of the window changes. Only once each
// text is on the screen does the scenario touch the program, to copy its words.
void ScenarioFollow(Session& s) {
  Checks& c = s.Check();
  if (!c.Expect(!s.Settings().agent.empty(), "--agent names a program to run") ||
      !Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Status::kMissing);
  RECT frame{};
  GetWindowRect(s.Form(), &frame);
  RECT button{};
  GetWindowRect(s.Button(), &button);
  const Screenshot before = Screenshot::Take();

  const std::unique_ptr<Process> agent = StartAgent(s);
  if (!agent) {
    return;
  }
  const ULONGLONG started = GetTickCount64();
  const bool running = WaitUntil([&] { return LabelShows(s, Status::kRunning); }, 4000);
  c.Expect(running, "within 4 s of the agent's start the running text shows by itself",
           Num(static_cast<long>(GetTickCount64() - started)) + " ms");
  c.Note("the running text came " + Num(static_cast<long>(GetTickCount64() - started)) +
         " ms after the agent started");
  ExpectStatusText(s, Status::kRunning);
  RECT frameNow{};
  GetWindowRect(s.Form(), &frameNow);
  c.Expect(EqualRect(&frame, &frameNow) != FALSE, "the window keeps its place and size",
           Describe(frameNow));
  c.Expect(Screenshot::Take().SameAs(before, button, button),
           "the exit button looks as it did (pixel for pixel)");
  const std::wstring copiedRunning = CopiedText(s);
  c.Expect(copiedRunning == ExpectedCopyText(s, true), "Ctrl+C copies the running text",
           Utf8(copiedRunning));
  s.SaveScreenshot(L"-running");

  const ULONGLONG stopped = GetTickCount64();
  c.Expect(agent->End(), "the stand-in agent is ended");
  const bool missing = WaitUntil([&] { return LabelShows(s, Status::kMissing); }, 4000);
  c.Expect(missing, "within 4 s of the agent's end the missing text is back",
           Num(static_cast<long>(GetTickCount64() - stopped)) + " ms");
  ExpectStatusText(s, Status::kMissing);
  const std::wstring copiedMissing = CopiedText(s);
  c.Expect(copiedMissing == ExpectedCopyText(s, false),
           "Ctrl+C copies the missing text with the 64-bit address", Utf8(copiedMissing));
  s.SaveScreenshot();
  EndByEsc(s);
}

// Behind another window the program walks the process list at most once every 30 s, where it
// walked every 2 s before; the agent installed meanwhile (started behind the driver's window)
// is in the window at once when the user comes back to it. The walks, and the activation that
// brings the form back, are read from the program's trace; that its walks are seen at all is
// checked in front first.
void ScenarioFollowBehind(Session& s) {
  Checks& c = s.Check();
  if (!Preconditions(s)) {
    return;
  }
  ExpectStatusText(s, Status::kMissing);
  c.Expect(s.Activate(), "the form is in front");
  const std::size_t shown = s.Walks().size();
  PumpMessagesFor(kInFrontCount);
  const long inFront = Count(s.Walks(), shown);
  c.Note("in front: " + Num(inFront) + " walks in " + Num(kInFrontCount / 1000) + " s");
  c.Expect(inFront >= 3, "in front, the program's walks are seen in its trace (one every 2 s)",
           Num(inFront) + " walks");

  std::unique_ptr<Process> agent;
  std::vector<FocusEvent> heard;
  bool running = false;
  std::size_t activationsBefore = 0;
  {
    const WindowInFront other(kLoadedMachineWait);
    if (!c.Expect(other.InFront(), "a window of the driver is in front of the program's")) {
      return;
    }
    const ULONGLONG behindSince = GetTickCount64();
    const std::size_t before = s.Walks().size();
    agent = StartAgent(s);
    if (!agent) {
      return;
    }
    const ULONGLONG spent = GetTickCount64() - behindSince;
    PumpMessagesFor(spent < kBehindCount ? kBehindCount - static_cast<DWORD>(spent) : 0);
    const long behind = Count(s.Walks(), before);
    c.Note("behind another window: " + Num(behind) + " walks in " + Num(kBehindCount / 1000) +
           " s");
    c.Expect(behind <= 1, "behind another window, at most one walk in 24 s",
             Num(behind) + " walks");
    if (behind == 0) {
      c.Expect(LabelShows(s, Status::kMissing),
               "behind, with no walk, the label still shows the missing text");
    }

    // The user comes back, as a click on the caption brings the window to the front. The
    // form's activation (in the program's trace) and the text's change (its event) are both
    // timed by the program's clock as they happen, so a loaded machine that reports them late
    // changes nothing.
    const ClientApartment com;
    FocusEvents events(s.Program().Id(), EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE);
    c.Expect(events.Hooked(), "the program's events are heard");
    PumpMessagesFor(300);
    const std::size_t from = events.Pending().size();
    activationsBefore = s.Activations().size();
    SetForegroundWindow(s.Form());
    running = PumpUntil([&] { return LabelShows(s, Status::kRunning); }, kLoadedMachineWait);
    PumpMessagesFor(300);
    heard.assign(events.Pending().begin() + static_cast<std::ptrdiff_t>(from),
                 events.Pending().end());
  }
  c.Expect(running, "back in front, the form shows the running text");
  const std::vector<unsigned long> activations = s.Activations();
  const FocusEvent* change = nullptr;
  for (const FocusEvent& event : heard) {
    if (change == nullptr && IsStatusTextChange(event, s.GroupBox())) {
      change = &event;
    }
  }
  if (!c.Expect(activations.size() > activationsBefore,
                "the program activated its form when it was brought to the front") ||
      !c.Expect(change != nullptr, "the status text's change was heard")) {
    return;
  }
  const unsigned long activated = activations[activationsBefore];
  const std::vector<unsigned long> walks = s.Walks();
  long firstWalk = -1;
  for (const unsigned long walk : walks) {
    if (firstWalk < 0 && walk >= activated) {
      firstWalk = static_cast<long>(walk - activated);
    }
  }
  const long changed = static_cast<long>(change->time - activated);
  c.Note("back in front: the program walked " + Num(firstWalk) + " ms and the status text " +
         "changed " + Num(changed) + " ms after it activated its form");
  c.Expect(changed >= 0 && changed < static_cast<long>(kAtOnce),
           "the running text came with the activation itself, within " + Num(kAtOnce) +
               " ms of it (the front's first tick comes 2000 ms after it)",
           Num(changed) + " ms");
  ExpectStatusText(s, Status::kRunning);
  s.SaveScreenshot();
  c.Expect(agent->End(), "the stand-in agent is ended");
  EndByEsc(s);
}

// A locked session, then one disconnected from its remote terminal: the program walks the
// process list not once in 12 s each, though its window is in front, and the unlock and the
// reconnection each bring the new answer at once: the change's message, sent, has walked and
// set the text by the time it returns. Wine never sends these changes: the driver sends them,
// as the system sends them to the windows registered for them.
void ScenarioFollowLocked(Session& s) {
  Checks& c = s.Check();
  if (!Preconditions(s)) {
    return;
  }
  ExpectStatusText(s, Status::kMissing);
  c.Expect(s.Activate(), "the form is in front");
  const std::size_t shown = s.Walks().size();
  c.Expect(WaitUntil([&] { return s.Walks().size() >= shown + 2; }, kLoadedMachineWait),
           "in front, the program's walks are seen in its trace");

  std::unique_ptr<Process> agent;
  struct Away {
    const char* away;
    WPARAM leave;
    const char* back;
    WPARAM comeBack;
    Status answer;  // the answer the way back brings: the agent starts or ends meanwhile
  };
  const Away steps[] = {
      {"locked", WTS_SESSION_LOCK, "unlocked", WTS_SESSION_UNLOCK, Status::kRunning},
      {"disconnected from its remote terminal", WTS_REMOTE_DISCONNECT, "reconnected",
       WTS_REMOTE_CONNECT, Status::kMissing},
  };
  for (const Away& step : steps) {
    const std::string away = std::string("the session ") + step.away;
    c.Expect(TellSession(s, step.leave), away + ": the program's windows took the change");
    const std::size_t before = s.Walks().size();
    if (step.answer == Status::kRunning) {
      agent = StartAgent(s);
      if (!agent) {
        return;
      }
    } else {
      c.Expect(agent->End(), "the stand-in agent is ended");
    }
    PumpMessagesFor(kAwayCount);
    const long walks = Count(s.Walks(), before);
    c.Note(away + ": " + Num(walks) + " walks in " + Num(kAwayCount / 1000) + " s");
    c.Expect(walks == 0, away + ": no walk in 12 s, the window in front", Num(walks) + " walks");
    c.Expect(LabelShows(s, step.answer == Status::kRunning ? Status::kMissing : Status::kRunning),
             away + ": the label kept its text");

    const std::string back = std::string("the session ") + step.back;
    std::vector<FocusEvent> heard;
    long walksBack = 0;
    {
      const ClientApartment com;
      FocusEvents events(s.Program().Id(), EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE);
      c.Expect(events.Hooked(), "the program's events are heard");
      PumpMessagesFor(300);
      const std::size_t from = events.Pending().size();
      const std::size_t atBack = s.Walks().size();
      c.Expect(TellSession(s, step.comeBack), back + ": the program's windows took the change");
      walksBack = Count(s.Walks(), atBack);
      // What the program raised while it handled the message is queued here by now.
      PumpMessages();
      heard.assign(events.Pending().begin() + static_cast<std::ptrdiff_t>(from),
                   events.Pending().end());
    }
    long changes = 0;
    for (const FocusEvent& event : heard) {
      changes += IsStatusTextChange(event, s.GroupBox()) ? 1 : 0;
    }
    c.Expect(walksBack == 1, back + ": one walk, made while the program took the change",
             Num(walksBack) + " walks");
    c.Expect(changes == 1, back + ": the status text changed before the change's message returned",
             Num(changes) + " changes");
    ExpectStatusText(s, step.answer);
  }
  s.SaveScreenshot();
  EndByEsc(s);
}
