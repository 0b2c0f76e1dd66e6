// The steps the scenarios share: the window as designed whatever the status, the status text
// on the screen, the program and the stand-in agent started, the program ended, the address
// opened.
#include "ScenarioSteps.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "Input.h"
#include "LowercaseHost.h"
#include "ProgramMemory.h"
#include "ProgramWindows.h"
#include "Screen.h"
#include "win32/ScopedWin.h"

#ifndef PCSC_E2E_DOWNLOAD_HOST
#error "PCSC_E2E_DOWNLOAD_HOST: the download host the build put into the status texts"
#endif

namespace {

// Exact to the pixel at every density: the rule leaves no room for rounding either way.
void ExpectPlace(const Session& s, const char* what, const RECT& seen, const Box& designed) {
  const RECT expected = s.Expected(designed);
  s.Check().Expect(EqualRect(&seen, &expected) != FALSE,
                   std::string(what) + " at " + Describe(expected), Describe(seen));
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

// On 64-bit Windows a 32-bit program has 2 GB of user space, of which it uses tens of megabytes:
// a DLL it loads late (shell32.dll, at the first open) always has room. Under emulation the room
// depends on the set-up.
constexpr size_t kRoomAsOnWindows = size_t{512} << 20;

// The program loads shell32.dll at its first open. Says which layer an expected open that did
// not come was lost in: the platform, when the DLL is not loaded and the program's address space
// lacks the room Windows gives it (a failure of its own, so that it is never taken for the
// program's); otherwise the program or the shell. The room is measured after the loss: a thread
// stack that split it then may have gone since, so a bare fit now does not clear the platform.
void ExplainLostOpen(const Session& s) {
  Checks& c = s.Check();
  if (!s.Program().Running()) {
    c.Note("where the open was lost: the program has ended");
    return;
  }
  const HANDLE process = s.Program().Handle();
  const ModuleLookup shell = FindModule(process, L"shell32.dll");
  const int bits = s.Program().UnderWow64() ? 32 : 64;
  const size_t image = SystemImageSize(L"shell32.dll", bits);
  const bool fits = image != 0 && ReservationFits(process, image);
  const size_t largest = LargestReservation(process);
  const std::string room = "a reservation of shell32.dll's " + Megabytes(image) + " " +
                           (fits ? "fits" : "does not fit") + " in the program's address space " +
                           "now, the largest that fits is " + Megabytes(largest);
  if (!shell.answered) {
    c.Note("where the open was lost: the program's modules cannot be read (" + shell.how + "); " +
           room);
  } else if (shell.loaded) {
    c.Note("where the open was lost: shell32.dll is in the program's modules, so the shell was "
           "asked; the open was lost between the shell and the handler (" + shell.how + "); " +
           room);
  } else if (!fits || largest < kRoomAsOnWindows) {
    c.Fail("PLATFORM: the open was lost to the platform: shell32.dll is not in the program's "
           "modules, and the program's address space lacks the room 64-bit Windows gives it (" +
           Megabytes(kRoomAsOnWindows) + " and more): " + room + " (" + shell.how + ")");
  } else {
    c.Note("where the open was lost: shell32.dll is not in the program's modules, and the room is "
           "there: the program did not ask the shell (" + shell.how + "); " + room);
  }
}

}  // namespace

std::string ExpectedAddress(int bits) {
  return "http://" + LowercaseHost(PCSC_E2E_DOWNLOAD_HOST) +
         (bits == 32 ? "/swdownload/sep_14.2_32bit.exe" : "/swdownload/sep_14.2_64bit.exe");
}

std::vector<std::string> ExpectOpened(const Session& s, OpenedWatch& watch, const std::string& what,
                                      size_t count) {
  const std::string expected = ExpectedAddress(s.Settings().bits);
  // What this step itself must open, so that one lost before is not blamed on it.
  const size_t recordedBefore = ReadOpened(s.Settings().opened).size();
  const size_t wanted = count > watch.Expected() ? count - watch.Expected() : 0;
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
  if (lines.size() < recordedBefore + wanted) {
    ExplainLostOpen(s);
  }
  return lines;
}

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

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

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
  if (s.Program().UnderWow64()) {
    // Says when the emulated set-up no longer gives the program the room Windows does.
    const size_t largest = LargestReservation(s.Program().Handle());
    const bool room = largest >= kRoomAsOnWindows;
    c.Expect(room,
             room ? "the 32-bit program's address space has room as on 64-bit Windows: a "
                    "reservation of " + Megabytes(kRoomAsOnWindows) + " fits"
                  : "PLATFORM: the 32-bit program's address space lacks the room it has on 64-bit "
                    "Windows: no reservation of " + Megabytes(kRoomAsOnWindows) + " fits",
             "the largest that fits is " + Megabytes(largest));
    c.Note("the largest reservation that fits in the program's address space: " +
           Megabytes(largest));
  }
}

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

LabelReading ExpectStatusText(const Session& s, Status text) {
  Checks& c = s.Check();
  LabelReading r = s.WaitForLabel(text != Status::kEmpty);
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
    case Status::kMissing:
      c.Expect(r.dark > 200, "the label shows the missing text's ink", counts);
      c.Expect(r.textRows >= 3, "the label shows at least three lines", counts);
      c.Expect(bullets == 2, "the label shows two list bullets", counts);
      c.Expect(allExact,
               "each bullet is " + Num(kBulletSize) + " px across, as the label's font has points",
               "widths " + widths);
      c.Expect(r.blue > 20, "the label shows a blue link", counts);
      c.Expect(r.red == 0, "nothing in the label is red while the pointer is away", counts);
      break;
    case Status::kRunning:
      c.Expect(r.dark > 200, "the label shows the running text's ink", counts);
      c.Expect(r.textRows == 2, "the label shows two lines", counts);
      c.Expect(bullets == 0, "the label shows no bullets", counts);
      c.Expect(r.blue == 0 && r.red == 0, "the label shows no link", counts);
      break;
    case Status::kEmpty:
      c.Expect(r.dark == 0 && r.blue == 0 && r.red == 0, "the label is empty", counts);
      break;
  }
  return r;
}

bool Launch(Session& s, WORD show) { return s.Start(show) && s.FindWindows(); }

std::unique_ptr<Process> StartAgent(const Session& s) {
  try {
    return std::make_unique<Process>(s.Settings().agent, SW_HIDE);
  } catch (const std::exception& error) {
    s.Check().Fail(std::string("the stand-in agent starts: ") + error.what());
    return nullptr;
  }
}

void EndByEsc(Session& s, const std::string& how) {
  s.Activate();
  Chord({}, VK_ESCAPE);
  s.ExpectEnds(how);
}
