// The agent: found at the start under either name, followed while the window is open, and the
// window's words copied with Ctrl+C for the missing text and the running one.
#include <windows.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "ClipboardText.h"
#include "Input.h"
#include "Label.h"
#include "PlainStatus.h"
#include "ProgramWindows.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "Screen.h"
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
