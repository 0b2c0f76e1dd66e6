// The window by keyboard alone, as a user without a mouse works it.
#include "KeyboardScenario.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Input.h"
#include "Label.h"
#include "Opened.h"
#include "Process.h"
#include "ProgramWindows.h"
#include "Scenarios.h"
#include "Screen.h"

namespace {

std::string Num(long value) { return std::to_string(value); }

HWND FocusOf(HWND form) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &gui);
  return gui.hwndFocus;
}

// The keys go to the window in front, so the form is brought there before each.
void Press(Session& s, std::initializer_list<WORD> modifiers, WORD key) {
  s.Activate();
  Chord(modifiers, key);
  Settle(500);
}

// Pixels that are dark now and were not before: what the focus rectangle adds.
struct NewInk {
  int count = 0;
  int outside = 0;  // of them, those away from the link's blue
};

NewInk InkAdded(const Screenshot& before, const Screenshot& after, const RECT& area,
                const RECT& aroundLink) {
  NewInk ink;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (IsDark(after.At(x, y)) && !IsDark(before.At(x, y))) {
        ++ink.count;
        if (PtInRect(&aroundLink, POINT{x, y}) == FALSE) {
          ++ink.outside;
        }
      }
    }
  }
  return ink;
}

// The smallest rectangle around the link's blue pixels.
RECT BlueBounds(const Screenshot& shot, const RECT& area) {
  RECT bounds{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (IsBlue(shot.At(x, y))) {
        bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                  std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
      }
    }
  }
  return bounds;
}

void WithRunningText(Session& s) {
  Checks& c = s.Check();
  std::unique_ptr<Process> agent;
  try {
    agent = std::make_unique<Process>(s.Settings().agent, SW_HIDE);
  } catch (const std::exception& error) {
    c.Fail(std::string("the stand-in agent starts: ") + error.what());
    return;
  }
  Settle(500);
  if (!s.Start(SW_SHOWNORMAL) || !s.FindWindows()) {
    return;
  }
  const LabelReading r = s.WaitForLabel(true);
  c.Expect(r.blue == 0 && r.textRows == 2, "the running text, with no link, is shown");
  c.Expect(FocusOf(s.Form()) == s.Button(), "at start the exit button has the focus");
  Press(s, {}, VK_TAB);
  c.Expect(FocusOf(s.Form()) == s.Button(), "with no link, Tab leaves the focus on the button");
  c.Expect(s.Program().Running(), "Tab leaves the program running");
  Press(s, {}, VK_RETURN);
  s.ExpectEnds("Enter on the button");
}

void WithLink(Session& s) {
  Checks& c = s.Check();
  const std::wstring& opened = s.Settings().opened;
  ForgetOpened(opened);
  if (!s.Start(SW_SHOWNORMAL) || !s.FindWindows()) {
    return;
  }
  const LabelReading r = s.WaitForLabel(true);
  c.Expect(r.blue > 20, "the missing text, with its blue link, is shown");
  c.Expect(s.Activate(), "the form is in front");
  Settle();
  c.Expect(FocusOf(s.Form()) == s.Button(), "at start the exit button has the focus");
  const RECT label = s.LabelOnScreen();
  const RECT column = LinkColumn(label);
  const Screenshot atRest = Screenshot::Take();
  RECT aroundLink = BlueBounds(atRest, column);
  InflateRect(&aroundLink, 4, 4);

  Press(s, {}, VK_TAB);
  c.Expect(FocusOf(s.Form()) == s.Form(),
           "Tab moves the focus to the link (the form's own window takes the keys)");
  const Screenshot focused = Screenshot::Take();
  const NewInk ink = InkAdded(atRest, focused, label, aroundLink);
  c.Expect(ink.count >= 20 && ink.outside == 0,
           "a dotted focus rectangle is drawn around the link and nowhere else",
           "new dark pixels " + Num(ink.count) + ", away from the link " + Num(ink.outside));
  c.Expect(focused.Count(column, IsBlue) == atRest.Count(column, IsBlue),
           "the link keeps its blue");
  s.SaveScreenshot(L"-focused");

  OpenedWatch watch(opened);
  Press(s, {}, VK_RETURN);
  ExpectOpened(s, watch, "Enter on the link opens the address once", 1);
  c.Expect(s.Program().Running() && IsWindowVisible(s.Form()), "after Enter the window stays");
  c.Expect(FocusOf(s.Form()) == s.Form(), "after Enter the focus stays on the link");
  Press(s, {}, VK_SPACE);
  ExpectOpened(s, watch, "Space on the link opens it once more", 2);
  c.Expect(s.Program().Running() && IsWindowVisible(s.Form()), "after Space the window stays");

  Press(s, {VK_SHIFT}, VK_TAB);
  c.Expect(FocusOf(s.Form()) == s.Button(), "Shift+Tab returns the focus to the button");
  const NewInk left = InkAdded(atRest, Screenshot::Take(), label, aroundLink);
  c.Expect(left.count == 0, "the focus rectangle has gone from the link",
           "new dark pixels " + Num(left.count));
  Press(s, {}, VK_RETURN);
  s.ExpectEnds("Enter on the button");
  ExpectOpened(s, watch, "Enter on the button opens nothing", 2);
}

}  // namespace

void ScenarioKeyboard(Session& s) {
  if (s.Settings().agent.empty()) {
    WithLink(s);
  } else {
    WithRunningText(s);
  }
}
