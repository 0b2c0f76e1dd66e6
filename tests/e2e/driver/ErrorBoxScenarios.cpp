// The error box: an error in the show handler brings the framework's box, the form waits for its
// answer and then shows; an error before the loop brings the same box and a failure exit.
#include <windows.h>

#include <string>
#include <vector>

#include "FocusEvents.h"
#include "Input.h"
#include "MessagePump.h"
#include "ProgramWindows.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "Screen.h"
#include "WindowInFront.h"

namespace {

std::vector<HWND> ChildrenOfClass(HWND parent, const std::wstring& className) {
  std::vector<HWND> found;
  for (HWND child : Children(parent)) {
    if (ClassOf(child) == className) {
      found.push_back(child);
    }
  }
  return found;
}

// The framework's error box, as both kinds of error get it: titled with the application's
// title, the error's text, one OK button and the red stop icon. Null when none came.
HWND ExpectErrorBox(Session& s, const std::wstring& expectedText) {
  Checks& c = s.Check();
  const DWORD pid = s.Program().Id();
  const HWND box = WaitForTopLevel(pid, L"#32770", true, 15000);
  if (!c.Expect(box != nullptr, "an error box (class #32770) appears")) {
    return nullptr;
  }
  const std::wstring title = ExpectedTitle(s.Settings().program);
  const std::wstring boxTitle = TextOf(box);
  c.Expect(boxTitle == title, "the box is titled " + Quoted(title), Quoted(boxTitle));

  std::wstring text;
  HWND icon = nullptr;
  for (HWND label : ChildrenOfClass(box, L"Static")) {
    if ((GetWindowLongPtrW(label, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      icon = label;
    } else if (!TextOf(label).empty()) {
      text = TextOf(label);
    }
  }
  c.Expect(text == expectedText, "the box says " + Quoted(expectedText), Quoted(text));
  // The button's text is Wine's own for OK, translated with the locale; its id is IDOK.
  std::string buttons;
  for (HWND button : ChildrenOfClass(box, L"Button")) {
    if (IsWindowVisible(button)) {
      buttons += (GetDlgCtrlID(button) == IDOK ? "OK" : "id " + Num(GetDlgCtrlID(button))) + " (" +
                 Quoted(TextOf(button)) + ") ";
    }
  }
  c.Expect(buttons.rfind("OK ", 0) == 0 && buttons.find(") ") == buttons.size() - 2,
           "the box has one button, OK", buttons);
  Settle(300);
  if (c.Expect(icon != nullptr && IsWindowVisible(icon), "the box shows an icon")) {
    RECT area{};
    GetWindowRect(icon, &area);
    const Screenshot shot = Screenshot::Take();
    c.Expect(shot.Count(area, IsRed) > 50, "the icon is the red stop icon",
             "red pixels " + Num(shot.Count(area, IsRed)));
  }
  s.SaveScreenshot(L"-box");
  return box;
}

// The user comes back to the program while its box is up, as its taskbar entry does: another
// window in front, then the application's window activated. The box must be what is active,
// with the keyboard in it.
void ExpectBoxOnReturn(Session& s, HWND box) {
  Checks& c = s.Check();
  const HWND application = FindTopLevel(s.Program().Id(), L"TApplication");
  if (!c.Expect(application != nullptr, "the program has its application window")) {
    return;
  }
  const auto keyboardIn = [box](HWND focus) { return focus == box || IsChild(box, focus) != FALSE; };
  const WindowInFront other(kLoadedMachineWait);
  c.Expect(other.InFront(), "another window is in front of the box");
  SetForegroundWindow(application);
  PumpUntil([&] { return GetForegroundWindow() == box && keyboardIn(FocusWindowOf(box)); },
            kLoadedMachineWait);
  const HWND front = GetForegroundWindow();
  const HWND focus = FocusWindowOf(box);
  c.Expect(front == box, "coming back, the box is the active window",
           "the active window is of class " + Quoted(ClassOf(front)));
  c.Expect(keyboardIn(focus), "coming back, the keyboard is in the box",
           "the focus is in a window of class " + Quoted(ClassOf(focus)));
}

}  // namespace

void ScenarioErrorBox(Session& s) {
  Checks& c = s.Check();
  if (!s.Start(SW_SHOWNORMAL)) {
    return;
  }
  const DWORD pid = s.Program().Id();
  const HWND box = ExpectErrorBox(s, kErrorText);
  if (box == nullptr) {
    return;
  }
  const HWND early = FindTopLevel(pid, L"TForm1");
  c.Expect(early == nullptr || !IsWindowVisible(early),
           "the form is not visible while the error box is up");
  Settle(500);
  const HWND later = FindTopLevel(pid, L"TForm1");
  c.Expect(later == nullptr || !IsWindowVisible(later),
           "the form stays hidden until the box is answered");

  ExpectBoxOnReturn(s, box);
  // Enter where the keyboard is: the box's button. Should the return have failed, the box is
  // brought to the front as a click on it would, so that the rest can still be seen.
  if (GetForegroundWindow() != box) {
    SetForegroundWindow(box);
    WaitUntil([&] { return GetForegroundWindow() == box; }, 2000);
  }
  Chord({}, VK_RETURN);
  if (!s.FindWindows(kLoadedMachineWait)) {
    return;
  }
  c.Expect(!IsWindow(box) || !IsWindowVisible(box), "Enter closes the box");
  ExpectDesign(s);
  ExpectStatusText(s, Status::kEmpty);
  s.SaveScreenshot();
  EndByEsc(s);
}

// An error before the message loop: the same error box as for an error in a handler, no form
// ever, and a failure exit once the box is answered.
void ScenarioStartupError(Session& s) {
  Checks& c = s.Check();
  if (!s.Start(SW_SHOWNORMAL)) {
    return;
  }
  const HWND box = ExpectErrorBox(s, kStartupErrorText);
  if (box == nullptr) {
    return;
  }
  c.Expect(FindTopLevel(s.Program().Id(), L"TForm1") == nullptr, "no form was made");

  SetForegroundWindow(box);
  WaitUntil([&] { return GetForegroundWindow() == box; }, 2000);
  Chord({}, VK_RETURN);
  const bool ended = s.Program().WaitForExit(10000);
  c.Expect(ended, "answering the box ends the program");
  if (ended) {
    c.Expect(s.Program().ExitCode() == 1, "the program exits with code 1",
             Num(static_cast<long>(s.Program().ExitCode())));
  }
}
