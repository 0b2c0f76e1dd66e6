// The window by keyboard alone, as a user without a mouse works it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccessibleClient.h"
#include "FocusEvents.h"
#include "Input.h"
#include "Label.h"
#include "Opened.h"
#include "Process.h"
#include "ProgramWindows.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "Screen.h"
#include "WindowInFront.h"

namespace {

// The link's child id in the group box's client object: the status text is 1.
constexpr LONG kLinkChild = 2;

HWND FocusOf(HWND form) { return FocusWindowOf(form); }

// What a screen reader ends on: the last focus event names the link, from the window that has
// the program's focus, and that window's object names the link as focused.
void ExpectLinkAnnounced(Session& s, const std::vector<FocusEvent>& events,
                         const std::string& when) {
  Checks& c = s.Check();
  const std::string seen = FocusEvents::Describe(events);
  c.Note(when + ", the focus events: " + seen);
  if (!c.Expect(!events.empty(), when + ": a focus event is raised", seen)) {
    return;
  }
  const FocusEvent& last = events.back();
  c.Expect(last.role == ROLE_SYSTEM_LINK && last.name == L"다운로드 링크",
           when + ": the last focus event names the link 다운로드 링크", seen);
  c.Expect(last.window == FocusOf(s.Form()) && last.window == s.GroupBox(),
           when + ": the event's window is the program's focus window, the group box", seen);
  c.Expect(AccFocusOf(s.GroupBox()) == kLinkChild,
           when + ": the group box's object names the link as focused",
           "get_accFocus " + Num(AccFocusOf(s.GroupBox())));
}

// The keys go to the window in front, so the form is brought there before each.
void Press(Session& s, std::initializer_list<WORD> modifiers, WORD key) {
  s.Activate();
  Chord(modifiers, key);
  Settle(500);
}

// The same, pumping while it waits, for while the driver holds a hook or a window.
void PressPumping(Session& s, std::initializer_list<WORD> modifiers, WORD key) {
  SetForegroundWindow(s.Form());
  PumpUntil([&] { return GetForegroundWindow() == s.Form(); }, kLoadedMachineWait);
  Chord(modifiers, key);
}

// Whether the last focus event heard so far comes from that window with that child.
auto LastFocusOn(HWND window, LONG child) {
  return [window, child](const std::vector<FocusEvent>& events) {
    return !events.empty() && events.back().window == window && events.back().child == child;
  };
}

// With the link focused: the form hidden and shown again, as another program may do it, and
// then a screen reader's "move the focus here" from the button. Each time the focus ends on the
// link, and a screen reader hears of it there.
void LinkFocusedAgainAfterHidingAndByReader(Session& s) {
  Checks& c = s.Check();
  const HWND form = s.Form();
  const auto linkAnnounced = LastFocusOn(s.GroupBox(), kLinkChild);
  ShowWindow(form, SW_HIDE);
  c.Expect(PumpUntil([&] { return IsWindowVisible(form) == FALSE; }, kLoadedMachineWait),
           "the form is hidden");
  const std::vector<FocusEvent> shown = HearFocusEventsUntil(
      s.Program().Id(),
      [&] {
        ShowWindow(form, SW_SHOW);
        SetForegroundWindow(form);
      },
      [&](const std::vector<FocusEvent>& events) {
        return GetForegroundWindow() == form && linkAnnounced(events);
      },
      kLoadedMachineWait);
  c.Expect(GetForegroundWindow() == form, "the form is shown and in front again");
  ExpectLinkAnnounced(s, shown, "hidden and shown again");

  PressPumping(s, {VK_SHIFT}, VK_TAB);
  c.Expect(PumpUntil([&] { return FocusOf(form) == s.Button(); }, kLoadedMachineWait),
           "Shift+Tab moves the focus to the button");
  HRESULT selected = E_FAIL;
  const std::vector<FocusEvent> selectedEvents = HearFocusEventsUntil(
      s.Program().Id(),
      [&] { selected = AccSelect(s.GroupBox(), SELFLAG_TAKEFOCUS, kLinkChild); },
      linkAnnounced, kLoadedMachineWait);
  char answer[16];
  std::snprintf(answer, sizeof answer, "0x%08lx", static_cast<unsigned long>(selected));
  c.Expect(selected == S_OK, "accSelect(SELFLAG_TAKEFOCUS) on the link answers S_OK", answer);
  ExpectLinkAnnounced(s, selectedEvents, "after accSelect(SELFLAG_TAKEFOCUS)");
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
  const std::unique_ptr<Process> agent = StartAgent(s);
  if (!agent) {
    return;
  }
  Settle(500);
  if (!s.Start(SW_SHOWNORMAL) || !s.FindWindows()) {
    return;
  }
  const LabelReading r = s.WaitForLabel(true);
  c.Expect(r.blue == 0 && r.textRows == 2, "the running text, with no link, is shown");
  c.Expect(FocusOf(s.Form()) == s.Button(), "at start the exit button has the focus");
  const ClientApartment com;
  c.Expect(SUCCEEDED(com.Joined()), "COM starts in the driver");
  const std::vector<FocusEvent> afterTab =
      HearFocusEvents(s.Program().Id(), [&] { PressPumping(s, {}, VK_TAB); });
  c.Expect(FocusOf(s.Form()) == s.Button(), "with no link, Tab leaves the focus on the button");
  c.Note("after Tab with the running text, the focus events: " + FocusEvents::Describe(afterTab));
  bool onButton = true;
  for (const FocusEvent& event : afterTab) {
    onButton = onButton && event.window == s.Button();
  }
  c.Expect(onButton, "no focus event names anything but the button",
           FocusEvents::Describe(afterTab));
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

  const ClientApartment com;
  c.Expect(SUCCEEDED(com.Joined()), "COM starts in the driver");
  ExpectLinkAnnounced(s,
                      HearFocusEventsUntil(
                          s.Program().Id(), [&] { PressPumping(s, {}, VK_TAB); },
                          LastFocusOn(s.GroupBox(), kLinkChild), kLoadedMachineWait),
                      "after Tab");
  const Screenshot focused = Screenshot::Take();
  const NewInk ink = InkAdded(atRest, focused, label, aroundLink);
  c.Expect(ink.count >= 20 && ink.outside == 0,
           "a dotted focus rectangle is drawn around the link and nowhere else",
           "new dark pixels " + Num(ink.count) + ", away from the link " + Num(ink.outside));
  c.Expect(focused.Count(column, IsBlue) == atRest.Count(column, IsBlue),
           "the link keeps its blue");
  s.SaveScreenshot(L"-focused");

  std::optional<WindowInFront> other;
  other.emplace(kLoadedMachineWait);
  PumpMessagesFor(500);  // the program's side of the change
  {
    c.Expect(other->InFront(), "a window of the driver is in front");
    const FocusState state = FocusStateOf(s.GroupBox(), kLinkChild);
    c.Expect(state.focusable && !state.focused,
             "with another window in front the link is focusable but not focused");
    c.Expect(AccFocusOf(s.GroupBox()) == -1,
             "with another window in front the group box's object names nothing as focused",
             "get_accFocus " + Num(AccFocusOf(s.GroupBox())));
    const NewInk away = InkAdded(atRest, Screenshot::Take(), label, aroundLink);
    c.Expect(away.count == 0, "no focus rectangle while the window is inactive",
             "new dark pixels " + Num(away.count));
  }
  // Windows may give the form the front again by itself when the driver's window goes: those
  // events count as the return. Heard until the form is in front and the link announced.
  const auto linkAnnounced = LastFocusOn(s.GroupBox(), kLinkChild);
  const std::vector<FocusEvent> back = HearFocusEventsUntil(
      s.Program().Id(),
      [&] {
        other.reset();
        SetForegroundWindow(s.Form());
      },
      [&](const std::vector<FocusEvent>& events) {
        return GetForegroundWindow() == s.Form() && linkAnnounced(events);
      },
      kLoadedMachineWait);
  c.Expect(GetForegroundWindow() == s.Form(), "the form comes back to the front");
  ExpectLinkAnnounced(s, back, "coming back");
  const NewInk again = InkAdded(atRest, Screenshot::Take(), label, aroundLink);
  c.Expect(again.count == ink.count, "coming back, the focus rectangle is drawn again",
           "new dark pixels " + Num(again.count) + ", before " + Num(ink.count));

  LinkFocusedAgainAfterHidingAndByReader(s);

  OpenedWatch watch(opened);
  Press(s, {}, VK_RETURN);
  ExpectOpened(s, watch, "Enter on the link opens the address once", 1);
  c.Expect(s.Program().Running() && IsWindowVisible(s.Form()), "after Enter the window stays");
  c.Expect(FocusOf(s.Form()) == s.GroupBox() && AccFocusOf(s.GroupBox()) == kLinkChild,
           "after Enter the focus stays on the link");
  Press(s, {}, VK_SPACE);
  ExpectOpened(s, watch, "Space on the link opens it once more", 2);
  c.Expect(s.Program().Running() && IsWindowVisible(s.Form()), "after Space the window stays");

  const std::vector<FocusEvent> toButton = HearFocusEventsUntil(
      s.Program().Id(), [&] { PressPumping(s, {VK_SHIFT}, VK_TAB); },
      LastFocusOn(s.Button(), CHILDID_SELF), kLoadedMachineWait);
  c.Expect(FocusOf(s.Form()) == s.Button(), "Shift+Tab returns the focus to the button");
  c.Note("after Shift+Tab, the focus events: " + FocusEvents::Describe(toButton));
  // By its window and name: Wine's object for a button has the role of a client area, not of a
  // push button.
  c.Expect(!toButton.empty() && toButton.back().window == s.Button() &&
               toButton.back().name == L"종료",
           "the last focus event names the button", FocusEvents::Describe(toButton));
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
