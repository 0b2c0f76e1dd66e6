// The window itself: its layout at every density and code page, the ways to close it, the keys
// that must not close it, and the program started maximised and minimised.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AccessibleClient.h"
#include "FocusEvents.h"
#include "Input.h"
#include "Label.h"
#include "ProgramWindows.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "Screen.h"

namespace {

void SaveOrCompareLabel(const Session& s) {
  const Options& o = s.Settings();
  const RECT label = s.LabelOnScreen();
  const Screenshot shot = Screenshot::Take();
  if (!o.saveLabel.empty()) {
    s.Check().Expect(shot.SaveBmp(o.saveLabel, label), "the label's pixels are saved");
  }
  if (!o.compareLabel.empty()) {
    Screenshot before;
    const bool loaded = Screenshot::LoadBmp(o.compareLabel, before);
    s.Check().Expect(loaded, "the label's pixels from the other code page can be read");
    if (loaded) {
      s.Check().Expect(shot.SameAs(before, label, {0, 0, before.Width(), before.Height()}),
                       "the label reads exactly as under the other code page (pixel for pixel)");
    }
  }
}

// Where the bullets are drawn, to the pixel, beyond their width (checked with the status
// text): 25 pixels into the list item whatever the screen's density, and as high as wide unless
// the label's bottom edge cuts one: at 96 dpi the second one's last row lies just below it.
void ExpectBulletsAsDrawn(const Session& s, const LabelReading& r) {
  Checks& c = s.Check();
  const RECT label = s.LabelOnScreen();
  for (std::size_t i = 0; i < r.bullets.size(); ++i) {
    const RECT& ink = r.bullets[i];
    const std::string name = "bullet " + Num(static_cast<long>(i) + 1);
    const long height = ink.bottom - ink.top;
    const long rows = std::min<long>(kBulletSize, label.bottom - ink.top);
    c.Note(name + ": ink at " + Num(ink.left - label.left) + "," + Num(ink.top - label.top) +
           " in the label, " + Num(ink.right - ink.left) + "x" + Num(height) + " px");
    c.Expect(ink.left - label.left == kBulletLeft,
             name + " starts " + Num(kBulletLeft) + " px into the label",
             Num(ink.left - label.left) + " px");
    c.Expect(height == rows,
             name + " is " + Num(rows) + " px high" +
                 (rows < kBulletSize ? " (the label's bottom edge cuts it)" : ""),
             Num(height) + " px");
  }
}

// The close box's centre, found by asking the frame where HTCLOSE is.
bool FindCloseBox(HWND form, POINT& at) {
  RECT frame{};
  GetWindowRect(form, &frame);
  for (int y = frame.top + 2; y < frame.top + 40; ++y) {
    for (int x = frame.right - 2; x > frame.right - 80; --x) {
      const LRESULT hit = SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(x, y));
      if (hit == HTCLOSE) {
        int right = x;
        while (right - 1 > frame.left &&
               SendMessageW(form, WM_NCHITTEST, 0, MAKELPARAM(right - 1, y)) == HTCLOSE) {
          --right;
        }
        at = {(x + right) / 2, y + 4};
        return true;
      }
    }
  }
  return false;
}

// Whether a window is the form or one of its children.
bool OfForm(HWND window, HWND form) { return window == form || IsChild(form, window) != FALSE; }

// The status text's changes (EVENT_OBJECT_NAMECHANGE of child 1 of the group box's object) and
// the form's first focus, as heard across a restore: the check that comes with the restore sets
// the text before the form is shown and takes the focus, and the re-check timer's set it only
// after. Heard until the label shows the running text, so that a text the timer brought is among
// what was heard, however late it came.
void ExpectTextSetBeforeTheFormTakesTheFocus(Session& s, const std::vector<FocusEvent>& heard,
                                             HWND form) {
  Checks& c = s.Check();
  std::size_t changesBefore = 0;
  std::size_t changesAfter = 0;
  bool focused = false;
  for (const FocusEvent& event : heard) {
    if (!OfForm(event.window, form)) {
      continue;
    }
    if (event.event == EVENT_OBJECT_FOCUS) {
      focused = true;
    } else if (event.event == EVENT_OBJECT_NAMECHANGE && event.object == OBJID_CLIENT &&
               event.child == 1) {
      ++(focused ? changesAfter : changesBefore);
    }
  }
  const std::string seen = "status text changes " + Num(static_cast<long>(changesBefore)) +
                           " before the focus, " + Num(static_cast<long>(changesAfter)) +
                           " after; " + (focused ? "focused" : "never focused");
  c.Expect(focused, "restored, the form takes the focus", seen);
  c.Expect(changesBefore > 0 && changesAfter == 0,
           "the status text is set as the form is restored, before it takes the focus, and not "
           "changed after (by the re-check timer)",
           seen);
}

}  // namespace

void ScenarioLayout(Session& s) {
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectEnvironment(s);
  ExpectDesign(s);
  ExpectBulletsAsDrawn(s, ExpectStatusText(s, Status::kMissing));
  s.SaveScreenshot();
  SaveOrCompareLabel(s);
  EndByEsc(s);
}

void ScenarioKeysIgnored(Session& s) {
  Checks& c = s.Check();
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Status::kMissing);
  struct Case {
    const char* name;
    WORD modifier;
    WORD key;
  };
  // Esc and Enter close the form only with no modifier held. (Tab moves the focus: the
  // "keyboard" scenario.)
  const Case cases[] = {{"Shift+Esc", VK_SHIFT, VK_ESCAPE},   {"Ctrl+Esc", VK_CONTROL, VK_ESCAPE},
                        {"Alt+Esc", VK_MENU, VK_ESCAPE},      {"Shift+Enter", VK_SHIFT, VK_RETURN},
                        {"Ctrl+Enter", VK_CONTROL, VK_RETURN}};
  for (const Case& each : cases) {
    c.Expect(s.Activate(), std::string("the form is in front before ") + each.name);
    if (each.modifier != 0) {
      Chord({each.modifier}, each.key);
    } else {
      Chord({}, each.key);
    }
    Settle(800);
    c.Expect(s.Program().Running() && IsWindowVisible(s.Form()),
             std::string(each.name) + " leaves the program running");
  }
  s.SaveScreenshot();
  EndByEsc(s, "Esc after them");
}

void ScenarioClose(Session& s) {
  Checks& c = s.Check();
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Status::kMissing);
  std::wstring by = s.Settings().closeBy;
  c.Expect(s.Activate(), "the form is in front");
  s.SaveScreenshot();
  // "...-from-link": the same key with the link focused, whose window then has the keys.
  const std::wstring fromLink = L"-from-link";
  if (by.size() > fromLink.size() &&
      by.compare(by.size() - fromLink.size(), fromLink.size(), fromLink) == 0) {
    by.resize(by.size() - fromLink.size());
    Chord({}, VK_TAB);
    Settle(500);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(s.Form(), nullptr), &gui);
    c.Expect(gui.hwndFocus == s.GroupBox(), "Tab gives the link, in the group box, the focus");
  }
  if (by == L"esc") {
    Chord({}, VK_ESCAPE);
  } else if (by == L"enter") {
    Chord({}, VK_RETURN);
  } else if (by == L"space") {
    Chord({}, VK_SPACE);
  } else if (by == L"altf4") {
    Chord({VK_MENU}, VK_F4);
  } else if (by == L"closebox") {
    POINT box{};
    if (!c.Expect(FindCloseBox(s.Form(), box), "the frame has a close box")) {
      return;
    }
    LeftClick(box);
  } else if (by == L"button") {
    const RECT place = ClientRect(s.Button());
    LeftClick(ScreenPoint(s.Button(), {place.right / 2, place.bottom / 2}));
  } else {
    c.Fail("unknown --close-by " + Utf8(by));
    return;
  }
  s.ExpectEnds(Utf8(by));
}

void ScenarioMaximised(Session& s) {
  Checks& c = s.Check();
  if (!Launch(s, SW_SHOWMAXIMIZED)) {
    return;
  }
  c.Expect(IsZoomed(s.Form()) != FALSE, "started maximised, the form is maximised");
  ExpectStatusText(s, Status::kMissing);
  s.SaveScreenshot();
  EndByEsc(s);
}

// Started minimised, the program shows its form, and checks the status, only when the user
// restores it from the taskbar. With --agent the agent starts in between, after the program has
// settled in its message loop: the running text, set before the restored form takes the focus,
// then proves the check came with the restore and not from the re-check timer.
void ScenarioMinimised(Session& s) {
  Checks& c = s.Check();
  const std::wstring& agentExe = s.Settings().agent;
  if (!s.Start(SW_SHOWMINNOACTIVE)) {
    return;
  }
  const DWORD pid = s.Program().Id();
  const HWND app = WaitForTopLevel(pid, L"TApplication", false, 15000);
  if (!c.Expect(app != nullptr, "a window of class TApplication exists")) {
    return;
  }
  const bool formShown = WaitUntil(
      [&] {
        const HWND form = FindTopLevel(pid, L"TForm1");
        return form != nullptr && IsWindowVisible(form);
      },
      2000);
  c.Expect(!formShown, "started minimised, the form does not show by itself");
  c.Expect(IsIconic(app) != FALSE, "the application is minimised");
  DWORD frontPid = 0;
  GetWindowThreadProcessId(GetForegroundWindow(), &frontPid);
  c.Expect(frontPid != pid, "the program did not take the activation");
  s.SaveScreenshot(L"-minimised");

  std::unique_ptr<Process> agent;
  if (!agentExe.empty()) {
    c.Expect(s.Program().WaitForIdle(15000), "the minimised program waits in its message loop");
    agent = StartAgent(s);
    if (!agent) {
      return;
    }
    Settle(500);
    c.Expect(agent->Running(), "the stand-in agent runs, started after the program");
  }

  // What the taskbar does when the user clicks the entry: the application window is the one
  // with the entry (the form is owned by it).
  if (agent) {
    const HWND form = FindTopLevel(pid, L"TForm1");
    HWND groupBox = nullptr;
    for (HWND child : form == nullptr ? std::vector<HWND>() : Children(form)) {
      if ((GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) {
        groupBox = child;
      }
    }
    if (!c.Expect(form != nullptr && groupBox != nullptr,
                  "the hidden form and its group box exist before the restore")) {
      return;
    }
    const ClientApartment com;
    std::vector<FocusEvent> heard;
    {
      // The hook's events come as messages, which the program may wait on: pumped throughout.
      FocusEvents events(pid, EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE);
      c.Expect(events.Hooked(), "the program's events are heard");
      PumpMessagesFor(300);
      events.Take();
      PostMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
      const bool shown = PumpUntil(
          [&] {
            RECT label = s.Expected(kLabel);
            MapWindowPoints(groupBox, nullptr, reinterpret_cast<POINT*>(&label), 2);
            const LabelReading r = ReadLabel(Screenshot::Take(), label);
            return IsWindowVisible(form) && r.dark > 200 && r.textRows == 2 &&
                   r.bullets.empty() && r.blue == 0;
          },
          kLoadedMachineWait);
      c.Expect(shown, "restored, the form shows the running text");
      PumpMessagesFor(500);
      heard = events.Take();
    }
    ExpectTextSetBeforeTheFormTakesTheFocus(s, heard, form);
  } else {
    PostMessageW(app, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
  if (!s.FindWindows(10000)) {
    return;
  }
  c.Expect(!IsIconic(s.Form()) && !IsIconic(app), "after restoring nothing is minimised");
  ExpectStatusText(s, agent ? Status::kRunning : Status::kMissing);
  s.SaveScreenshot();
  if (agent) {
    c.Expect(agent->End(), "the stand-in agent is ended");
  }
  EndByEsc(s);
}
