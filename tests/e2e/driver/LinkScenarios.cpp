// The link, the twin's smoke run and screen readers: what a press, a click with a modifier held
// and a screen reader's Jump open, and what a screen reader finds.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>

#include "AccessibleClient.h"
#include "Input.h"
#include "Label.h"
#include "Opened.h"
#include "PlainStatus.h"
#include "ProgramWindows.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "Screen.h"

namespace {

// The pointer's handle. Wine gives another process's cursors handles of their own and
// keeps their pictures to that process, so the driver cannot ask whether one is the hand;
// what it can tell is whether the pointer changes over the link and only there.
HCURSOR Pointer() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  GetCursorInfo(&info);
  return info.hCursor;
}

std::string Named(HCURSOR cursor) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", static_cast<void*>(cursor));
  return text;
}

// Which menu the form's thread is in, if any: the Alt key alone makes a window enter its menu.
DWORD MenuMode(HWND form) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &gui);
  return gui.flags & (GUI_INMENUMODE | GUI_SYSTEMMENUMODE | GUI_POPUPMENUMODE);
}

// Alt held around a left click on the link. Windows may take the Alt release that follows for a
// press of Alt alone and put the form into its (system) menu; a user then presses Esc once to
// leave it. Either way the form must be back at rest, running and shown, afterwards.
void ExpectAltClickOpens(Session& s, OpenedWatch& watch, POINT link, size_t total) {
  Checks& c = s.Check();
  c.Expect(s.Activate(), "the form is in front before the click with Alt held");
  LeftClickHolding(VK_MENU, link);
  ExpectOpened(s, watch, "a left click with Alt held opens it once more", total);
  if (MenuMode(s.Form()) != 0) {
    // The form is brought to the front first, as a user's click on its caption would, so that
    // the Esc reaches it whatever the handler's start did to the activation.
    c.Note("releasing Alt put the form into its menu; Esc leaves it");
    s.Activate();
    Chord({}, VK_ESCAPE);
    WaitUntil([&] { return MenuMode(s.Form()) == 0; }, 3000);
  }
  c.Expect(MenuMode(s.Form()) == 0, "after the click with Alt the form is in no menu");
  c.Expect(s.Program().Running() && IsWindowVisible(s.Form()) && !IsIconic(s.Form()),
           "after the click with Alt the form is still shown");
}

// What a reading shows in a failed check: its HRESULT, when it failed.
template <typename T>
std::string Failed(const Reading<T>& reading) {
  return SUCCEEDED(reading.result) ? "" : " (HRESULT " + Num(reading.result) + ")";
}

}  // namespace

void ScenarioLink(Session& s) {
  Checks& c = s.Check();
  const std::wstring& opened = s.Settings().opened;
  ForgetOpened(opened);
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Status::kMissing);
  const RECT label = s.LabelOnScreen();
  POINT link{};
  if (!c.Expect(Screenshot::Take().Centre(LinkColumn(label), IsBlue, link),
                "the link is found by its blue")) {
    return;
  }
  c.Expect(s.Activate(), "the form can be brought to the front");

  // Away from the link first: the text's first line and the left margin beside the link.
  const POINT onText{label.left + kMargin + 3, label.top + kMargin + 5};
  MoveTo(onText);
  Settle();
  const HCURSOR overText = Pointer();
  MoveTo({label.left + 2, link.y});
  Settle();
  const HCURSOR besideLink = Pointer();
  c.Expect(overText != nullptr && besideLink == overText,
           "over the plain text and beside the link the pointer is the same",
           Named(overText) + " and " + Named(besideLink));

  MoveTo(link);
  const bool turnedRed = WaitUntil(
      [&] {
        const Screenshot shot = Screenshot::Take();
        return shot.Count(LinkColumn(label), IsRed) > 20 && shot.Count(label, IsBlue) == 0;
      },
      3000);
  const Screenshot hover = Screenshot::Take();
  c.Expect(turnedRed, "under the pointer the link turns red and no blue is left",
           "red " + Num(hover.Count(label, IsRed)) + ", blue " + Num(hover.Count(label, IsBlue)));
  const HCURSOR overLink = Pointer();
  c.Expect(overLink != nullptr && overLink != overText,
           "over the link the pointer changes (to the hand)", Named(overLink) + " as elsewhere");
  s.SaveScreenshot();

  MoveTo(onText);
  const bool backToBlue = WaitUntil(
      [&] {
        const Screenshot shot = Screenshot::Take();
        return shot.Count(label, IsRed) == 0 && shot.Count(label, IsBlue) > 20;
      },
      3000);
  c.Expect(backToBlue, "with the pointer gone the link is blue again");
  const HCURSOR offLink = Pointer();
  c.Expect(offLink == overText, "off the link the pointer is the default one again",
           Named(offLink) + ", default " + Named(overText));

  OpenedWatch watch(opened);
  auto expectOpened = [&](const std::string& what, size_t count) {
    ExpectOpened(s, watch, what, count);
  };
  RightClick(link);
  expectOpened("a right click opens nothing", 0);
  // The label acts on the button's press, so the release must add nothing.
  LeftDown(link);
  const auto first =
      ExpectOpened(s, watch, "the left button's press alone opens the address once", 1);
  if (!first.empty()) {
    c.Note("opened " + first.front());
  }
  LeftUp(link);
  expectOpened("its release opens nothing more", 1);
  LeftDoubleClick(link);
  expectOpened("a double click opens it twice more", 3);
  LeftClickHolding(VK_CONTROL, link);
  expectOpened("a left click with Ctrl held opens it once more", 4);
  LeftClickHolding(VK_SHIFT, link);
  expectOpened("a left click with Shift held opens it once more", 5);
  ExpectAltClickOpens(s, watch, link, 6);

  c.Expect(s.Program().Running(), "the program still runs after the clicks");
  EndByEsc(s);
}

// The twin's short run: the window as designed, the link found and opening its address once.
void ScenarioSmoke(Session& s) {
  Checks& c = s.Check();
  ForgetOpened(s.Settings().opened);
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectEnvironment(s);
  ExpectDesign(s);
  ExpectStatusText(s, Status::kMissing);
  s.SaveScreenshot();
  POINT link{};
  if (!c.Expect(Screenshot::Take().Centre(LinkColumn(s.LabelOnScreen()), IsBlue, link),
                "the link is found by its blue")) {
    return;
  }
  c.Expect(s.Activate(), "the form can be brought to the front");
  OpenedWatch watch(s.Settings().opened);
  LeftClick(link);
  const auto first = ExpectOpened(s, watch, "a left click opens the address once", 1);
  if (!first.empty()) {
    c.Note("opened " + first.front());
  }
  EndByEsc(s);
}

// What a screen reader finds in the group box, from this process, as NVDA or Narrator would:
// the status text and the link with their names, the link's address and place, Jump opening
// the address once; and a reference kept after the program ended answers with an error.
void ScenarioScreenReader(Session& s) {
  Checks& c = s.Check();
  const std::wstring& opened = s.Settings().opened;
  ForgetOpened(opened);
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Status::kMissing);
  const ClientApartment com;
  if (!c.Expect(SUCCEEDED(com.Joined()), "COM starts in the driver")) {
    return;
  }
  const ComPtr<IAccessible> found = ClientObject(s.GroupBox());
  if (!c.Expect(static_cast<bool>(found),
                "AccessibleObjectFromWindow gives the group box's object")) {
    return;
  }
  IAccessible& object = *found.get();
  const Reading<LONG> count = ReadChildCount(object);
  c.Expect(count.value == 2, "the group box has two children: the status text and the link",
           Num(count.value) + Failed(count));
  const Reading<std::wstring> groupBoxName = ReadName(object, CHILDID_SELF);
  c.Expect(groupBoxName.value == kGroupBoxCaption,
           "the group box is named " + Quoted(kGroupBoxCaption),
           Quoted(groupBoxName.value) + Failed(groupBoxName));
  const Reading<LONG> statusRole = ReadRole(object, 1);
  c.Expect(statusRole.value == ROLE_SYSTEM_STATICTEXT, "child 1 is static text",
           Num(statusRole.value) + Failed(statusRole));
  const Reading<std::wstring> statusName = ReadName(object, 1);
  c.Expect(statusName.value == kMissingStatus, "the status text reads as the label shows it",
           Quoted(statusName.value) + Failed(statusName));
  const Reading<LONG> linkRole = ReadRole(object, 2);
  c.Expect(linkRole.value == ROLE_SYSTEM_LINK, "child 2 is a link",
           Num(linkRole.value) + Failed(linkRole));
  const Reading<std::wstring> linkName = ReadName(object, 2);
  c.Expect(linkName.value == L"다운로드 링크", "the link is named 다운로드 링크",
           Quoted(linkName.value) + Failed(linkName));
  const std::wstring address = Wide(ExpectedAddress(s.Settings().bits));
  const Reading<std::wstring> linkValue = ReadValue(object, 2);
  c.Expect(linkValue.value == address, "the link's value is " + Utf8(address),
           Quoted(linkValue.value) + Failed(linkValue));
  const Reading<std::wstring> action = ReadDefaultAction(object, 2);
  c.Expect(action.value == L"Jump", "the link's default action is Jump",
           Quoted(action.value) + Failed(action));

  const RECT label = s.LabelOnScreen();
  const RECT status = ReadLocation(object, 1).value;
  c.Expect(EqualRect(&status, &label) != FALSE, "the status text is where the label is",
           Describe(status));
  POINT blue{};
  if (c.Expect(Screenshot::Take().Centre(LinkColumn(label), IsBlue, blue),
               "the link is found by its blue")) {
    const RECT link = ReadLocation(object, 2).value;
    c.Expect(
        PtInRect(&link, blue) != FALSE && link.left >= label.left && link.bottom <= label.bottom,
        "the link's place holds its blue, inside the label", Describe(link));
    const Reading<LONG> hit = ReadHitTest(object, blue);
    c.Expect(hit.value == 2, "a hit test on the blue finds the link",
             Num(hit.value) + Failed(hit));
  }

  OpenedWatch watch(opened);
  c.Expect(object.accDoDefaultAction(Child(2)) == S_OK, "Jump is done");
  ExpectOpened(s, watch, "Jump opens the address once", 1);
  c.Expect(s.Program().Running() && IsWindowVisible(s.Form()), "after Jump the window is open");

  EndByEsc(s);
  c.Expect(FAILED(ReadChildCount(object).result),
           "the object kept after the program ended answers with an error");
}
