// What a user sees and does, scenario by scenario, checked against the window's design.
#include "Scenarios.h"

#include <oleacc.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "AccessibleClient.h"
#include "FocusEvents.h"
#include "Input.h"
#include "KeyboardScenario.h"
#include "Label.h"
#include "LowercaseHost.h"
#include "Opened.h"
#include "ProgramWindows.h"
#include "Screen.h"
#include "Session.h"
#include "ClipboardText.h"
#include "PlainStatus.h"
#include "win32/Clipboard.h"
#include "win32/ScopedWin.h"

#ifndef PCSC_E2E_DOWNLOAD_HOST
#error "PCSC_E2E_DOWNLOAD_HOST: the download host the build put into the status texts"
#endif

std::string ExpectedAddress(int bits) {
  return "http://" + LowercaseHost(PCSC_E2E_DOWNLOAD_HOST) +
         (bits == 32 ? "/swdownload/sep_14.2_32bit.exe" : "/swdownload/sep_14.2_64bit.exe");
}

std::vector<std::string> ExpectOpened(const Session& s, OpenedWatch& watch, const std::string& what,
                                      size_t count) {
  const std::string expected = ExpectedAddress(s.Settings().bits);
  std::vector<std::string> lines = watch.WaitFor(count);
  std::string seen;
  for (const auto& line : lines) {
    seen += "[" + line + "] ";
  }
  const bool allExpected =
      std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == expected; });
  s.Check().Expect(lines.size() == count && allExpected,
                   what + ": " + std::to_string(count) + " time(s) " + expected + " in all",
                   seen.empty() ? "nothing" : seen);
  return lines;
}

namespace {

// The application title each build must derive from its file name.
std::wstring ExpectedTitle(const std::wstring& program) {
  static const std::map<std::wstring, std::wstring> titles = {
      {L"PcSecurityCheck.exe", L"Pcsecuritycheck"},
      {L"PcSecurityCheckMissing32.exe", L"Pcsecuritycheckmissing32"},
      {L"PcSecurityCheckEditionFails.exe", L"Pcsecuritycheckeditionfails"},
      {L"PcSecurityCheckClassTaken.exe", L"Pcsecuritycheckclasstaken"},
  };
  const size_t slash = program.find_last_of(L"\\/");
  const std::wstring file = slash == std::wstring::npos ? program : program.substr(slash + 1);
  const auto found = titles.find(file);
  return found == titles.end() ? L"(no title known for " + file + L")" : found->second;
}

std::string Num(long value) { return std::to_string(value); }

std::string Quoted(const std::wstring& text) { return "\"" + Utf8(text) + "\""; }

// Exact to the pixel at every density: the rule leaves no room for rounding either way.
void ExpectPlace(const Session& s, const char* what, const RECT& seen, const Box& designed) {
  const RECT expected = s.Expected(designed);
  s.Check().Expect(EqualRect(&seen, &expected) != FALSE,
                   std::string(what) + " at " + Describe(expected), Describe(seen));
}

void ExpectEnvironment(const Session& s) {
  Checks& c = s.Check();
  const Options& o = s.Settings();
  int dpi = 0;
  {
    const WindowDc screen(nullptr);
    dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  }
  c.Expect(dpi == o.dpi, "the screen has " + Num(o.dpi) + " pixels per inch", Num(dpi));
  if (o.codePage != 0) {
    c.Expect(GetACP() == static_cast<UINT>(o.codePage),
             "the system's ANSI code page is " + Num(o.codePage), Num(static_cast<long>(GetACP())));
  }
  c.Note("the window font is " + Num(WindowFontHeight(dpi)) + " px high here, and \"0\" in it " +
         Num(s.ZeroHeight()) + " px");
}

// The DPI awareness the system reports for the program's process and for its form, as the
// names of the manifest's values. Both calls are newer than Windows 7, so looked up by name.
std::string AwarenessName(int awareness) {
  switch (awareness) {
    case 0: return "unaware";
    case 1: return "system";
    case 2: return "per-monitor";
    default: return "unknown (" + std::to_string(awareness) + ")";
  }
}

void NoteAwareness(const Session& s) {
  Checks& c = s.Check();
  using ProcessAwarenessFn = HRESULT(WINAPI*)(HANDLE, int*);
  const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  const auto processAwareness = reinterpret_cast<ProcessAwarenessFn>(reinterpret_cast<void (*)()>(
      shcore == nullptr ? nullptr : GetProcAddress(shcore, "GetProcessDpiAwareness")));
  int awareness = -1;
  if (processAwareness != nullptr &&
      SUCCEEDED(processAwareness(s.Program().Handle(), &awareness))) {
    c.Note("the system reports the program's process as " + AwarenessName(awareness) +
           " DPI aware (GetProcessDpiAwareness)");
  } else {
    c.Note("the system does not report the program's process DPI awareness");
  }
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  using WindowContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
  using AwarenessFn = int(WINAPI*)(DPI_AWARENESS_CONTEXT);
  const auto windowContext = reinterpret_cast<WindowContextFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
  const auto awarenessOf = reinterpret_cast<AwarenessFn>(
      reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (windowContext != nullptr && awarenessOf != nullptr) {
    const DPI_AWARENESS_CONTEXT context = windowContext(s.Form());
    c.Note("the system reports the form as " +
           (context == nullptr ? std::string("of no awareness context")
                               : AwarenessName(awarenessOf(context)) + " DPI aware") +
           " (GetWindowDpiAwarenessContext)");
  }
  if (shcore != nullptr) {
    FreeLibrary(shcore);
  }
}

// Everything about the window that does not depend on what the status check said.
void ExpectDesign(const Session& s) {
  Checks& c = s.Check();
  const HWND app = s.App();
  const HWND form = s.Form();

  const std::wstring title = ExpectedTitle(s.Settings().program);
  const std::wstring appText = TextOf(app);
  c.Expect(appText == title, "the application window is titled " + Quoted(title), Quoted(appText));
  c.Expect(GetWindow(app, GW_OWNER) == nullptr, "the application window has no owner");
  const std::wstring caption = TextOf(form);
  c.Expect(caption == kFormCaption, "the form's caption is " + Quoted(kFormCaption),
           Quoted(caption));
  c.Expect(IsWindowUnicode(form) != FALSE, "the form is a Unicode window");
  c.Expect(GetWindow(form, GW_OWNER) == app,
           "the form is owned by the application window (so only that one is in the taskbar)");
  c.Expect((GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_APPWINDOW) == 0,
           "the form asks for no taskbar entry of its own");

  NoteAwareness(s);

  RECT frame{};
  GetWindowRect(form, &frame);
  c.Expect(frame.left == kFormPosition.x && frame.top == kFormPosition.y,
           "the form is at 154,100 on the screen", Num(frame.left) + "," + Num(frame.top));
  ExpectPlace(s, "the client area", ClientRect(form), kClient);

  const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(form, GWL_EXSTYLE);
  c.Expect((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU),
           "the form has a caption with a close box");
  c.Expect((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0,
           "the form has no minimise or maximise box");
  c.Expect((style & WS_THICKFRAME) == 0, "the form cannot be resized");
  c.Expect((exStyle & WS_EX_DLGMODALFRAME) != 0, "the form has a dialog frame (no caption icon)");

  const auto children = Children(form);
  c.Expect(children.size() == 2, "the form has exactly two child windows (the label has none)",
           Num(static_cast<long>(children.size())));
  ExpectPlace(s, "GroupBox1", PlaceInParent(s.GroupBox()), kGroupBox);
  const std::wstring groupBoxText = TextOf(s.GroupBox());
  c.Expect(groupBoxText == kGroupBoxCaption, "GroupBox1 reads " + Quoted(kGroupBoxCaption),
           Quoted(groupBoxText));
  c.Expect(Children(s.GroupBox()).empty(), "GroupBox1 holds no child windows");
  ExpectPlace(s, "BitBtn2", PlaceInParent(s.Button()), kButton);
  const std::wstring buttonText = TextOf(s.Button());
  c.Expect(buttonText == kButtonCaption, "BitBtn2 reads " + Quoted(kButtonCaption),
           Quoted(buttonText));

  // The form takes the focus when it is activated, which a loaded machine may deliver a little
  // after the window shows: wait for it a while.
  GUITHREADINFO gui{};
  for (int attempt = 0; attempt < 40; ++attempt) {
    gui = GUITHREADINFO{};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &gui);
    if (gui.hwndFocus == s.Button()) {
      break;
    }
    Sleep(50);
  }
  c.Expect(gui.hwndFocus == s.Button(), "BitBtn2 has the keyboard focus");
}

enum class Text { kMissing, kRunning, kEmpty };

LabelReading ExpectStatusText(const Session& s, Text text) {
  Checks& c = s.Check();
  LabelReading r = s.WaitForLabel(text != Text::kEmpty);
  const long bullets = static_cast<long>(r.bullets.size());
  const std::string counts = "ink " + Num(r.dark) + ", blue " + Num(r.blue) + ", red " +
                             Num(r.red) + ", text rows " + Num(r.textRows) + ", bullets " +
                             Num(bullets);
  // Wine fills an ellipse without smoothing, so a bullet's ink is exactly as wide as its box.
  std::string widths;
  bool allExact = true;
  for (const RECT& bullet : r.bullets) {
    widths += (widths.empty() ? "" : ", ") + Num(bullet.right - bullet.left);
    allExact = allExact && bullet.right - bullet.left == kBulletSize;
  }
  switch (text) {
    case Text::kMissing:
      c.Expect(r.dark > 200, "the label shows the missing text's ink", counts);
      c.Expect(r.textRows >= 3, "the label shows at least three lines", counts);
      c.Expect(bullets == 2, "the label shows two list bullets", counts);
      c.Expect(allExact,
               "each bullet is " + Num(kBulletSize) + " px across, as the label's font has points",
               "widths " + widths);
      c.Expect(r.blue > 20, "the label shows a blue link", counts);
      c.Expect(r.red == 0, "nothing in the label is red while the pointer is away", counts);
      break;
    case Text::kRunning:
      c.Expect(r.dark > 200, "the label shows the running text's ink", counts);
      c.Expect(r.textRows == 2, "the label shows two lines", counts);
      c.Expect(bullets == 0, "the label shows no bullets", counts);
      c.Expect(r.blue == 0 && r.red == 0, "the label shows no link", counts);
      break;
    case Text::kEmpty:
      c.Expect(r.dark == 0 && r.blue == 0 && r.red == 0, "the label is empty", counts);
      break;
  }
  return r;
}

bool Launch(Session& s, WORD show) { return s.Start(show) && s.FindWindows(); }

// Starts the stand-in agent that --agent names, hidden; null, with the failure checked, if it
// could not be started.
std::unique_ptr<Process> StartAgent(const Session& s) {
  try {
    return std::make_unique<Process>(s.Settings().agent, SW_HIDE);
  } catch (const std::exception& error) {
    s.Check().Fail(std::string("the stand-in agent starts: ") + error.what());
    return nullptr;
  }
}

// How a scenario that launched the program ends: the form brought to the front, as a click on
// its caption would, Esc pressed, and the program ending by itself with code 0.
void EndByEsc(Session& s, const std::string& how = "Esc") {
  s.Activate();
  Chord({}, VK_ESCAPE);
  s.ExpectEnds(how);
}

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

void ScenarioLayout(Session& s) {
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectEnvironment(s);
  ExpectDesign(s);
  ExpectBulletsAsDrawn(s, ExpectStatusText(s, Text::kMissing));
  s.SaveScreenshot();
  SaveOrCompareLabel(s);
  EndByEsc(s);
}

void ScenarioLink(Session& s) {
  Checks& c = s.Check();
  const std::wstring& opened = s.Settings().opened;
  ForgetOpened(opened);
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Text::kMissing);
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
  ExpectStatusText(s, Text::kMissing);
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

void ScenarioKeysIgnored(Session& s) {
  Checks& c = s.Check();
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Text::kMissing);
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

void ScenarioClose(Session& s) {
  Checks& c = s.Check();
  if (!Launch(s, SW_SHOWNORMAL)) {
    return;
  }
  ExpectStatusText(s, Text::kMissing);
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
  ExpectStatusText(s, Text::kRunning);
  s.SaveScreenshot();
  EndByEsc(s);
}

void ScenarioMaximised(Session& s) {
  Checks& c = s.Check();
  if (!Launch(s, SW_SHOWMAXIMIZED)) {
    return;
  }
  c.Expect(IsZoomed(s.Form()) != FALSE, "started maximised, the form is maximised");
  ExpectStatusText(s, Text::kMissing);
  s.SaveScreenshot();
  EndByEsc(s);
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
  ExpectStatusText(s, agent ? Text::kRunning : Text::kMissing);
  s.SaveScreenshot();
  if (agent) {
    c.Expect(agent->End(), "the stand-in agent is ended");
  }
  EndByEsc(s);
}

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

  SetForegroundWindow(box);
  WaitUntil([&] { return GetForegroundWindow() == box; }, 2000);
  Chord({}, VK_RETURN);
  if (!s.FindWindows(5000)) {
    return;
  }
  c.Expect(!IsWindow(box) || !IsWindowVisible(box), "Enter closes the box");
  ExpectDesign(s);
  ExpectStatusText(s, Text::kEmpty);
  s.SaveScreenshot();
  EndByEsc(s);
}


std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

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
  ExpectStatusText(s, agent ? Text::kRunning : Text::kMissing);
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

// Whether the label shows, with no input at all, the running text (no link, no bullets, two
// lines) or the missing one (two bullets and a blue link), read from the screen.
bool LabelShows(const Session& s, Text text) {
  const LabelReading r = ReadLabel(Screenshot::Take(), s.LabelOnScreen());
  if (text == Text::kRunning) {
    return r.dark > 200 && r.textRows == 2 && r.bullets.empty() && r.blue == 0;
  }
  return r.dark > 200 && r.bullets.size() == 2 && r.blue > 20;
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
  ExpectStatusText(s, Text::kMissing);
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
  const bool running = WaitUntil([&] { return LabelShows(s, Text::kRunning); }, 4000);
  c.Expect(running, "within 4 s of the agent's start the running text shows by itself",
           Num(static_cast<long>(GetTickCount64() - started)) + " ms");
  c.Note("the running text came " + Num(static_cast<long>(GetTickCount64() - started)) +
         " ms after the agent started");
  ExpectStatusText(s, Text::kRunning);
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
  const bool missing = WaitUntil([&] { return LabelShows(s, Text::kMissing); }, 4000);
  c.Expect(missing, "within 4 s of the agent's end the missing text is back",
           Num(static_cast<long>(GetTickCount64() - stopped)) + " ms");
  ExpectStatusText(s, Text::kMissing);
  const std::wstring copiedMissing = CopiedText(s);
  c.Expect(copiedMissing == ExpectedCopyText(s, false),
           "Ctrl+C copies the missing text with the 64-bit address", Utf8(copiedMissing));
  s.SaveScreenshot();
  EndByEsc(s);
}

// What a reading shows in a failed check: its HRESULT, when it failed.
template <typename T>
std::string Failed(const Reading<T>& reading) {
  return SUCCEEDED(reading.result) ? "" : " (HRESULT " + Num(reading.result) + ")";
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
  ExpectStatusText(s, Text::kMissing);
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

}  // namespace

bool RunScenario(const Options& options, Checks& checks) {
  static const std::map<std::string, std::function<void(Session&)>> scenarios = {
      {"layout", ScenarioLayout},
      {"link", ScenarioLink},
      {"keys-ignored", ScenarioKeysIgnored},
      {"close", ScenarioClose},
      {"agent", ScenarioAgent},
      {"maximised", ScenarioMaximised},
      {"minimised", ScenarioMinimised},
      {"error-box", ScenarioErrorBox},
      {"startup-error", ScenarioStartupError},
      {"smoke", ScenarioSmoke},
      {"copy", ScenarioCopy},
      {"screen-reader", ScenarioScreenReader},
      {"keyboard", ScenarioKeyboard},
      {"follow", ScenarioFollow},
  };
  const auto found = scenarios.find(options.scenario);
  if (found == scenarios.end()) {
    checks.Fail("unknown scenario " + options.scenario);
    return false;
  }
  Session session(options, checks);
  found->second(session);
  return true;
}
