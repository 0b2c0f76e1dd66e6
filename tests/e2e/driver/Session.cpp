// Starting the program, finding its windows and reading its label for the scenarios.
#include "Session.h"

#include <stdexcept>

#include "Input.h"
#include "ProgramWindows.h"
#include "Screen.h"
#include "win32/ScopedWin.h"

// Builds the font the window uses at this screen's vertical DPI, from WindowFontHeight and
// kWindowFontName, and measures the height of one "0"; Expected scales every designed box by it.
int MeasureZeroHeight() {
  const WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  const ScopedFont font(CreateFontW(WindowFontHeight(dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH, kWindowFontName));
  const SelectedObject selected(screen.get(), font.get());
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
  return size.cy;
}

// Measured once, before the program starts, so every box in one session is scaled by the same
// height.
Session::Session(const Options& options, Checks& checks)
    : options_(options), checks_(checks), zeroHeight_(MeasureZeroHeight()) {}

bool Session::Start(WORD showState) {
  // The pointer out of the way, so that the program starts with nothing under it.
  MoveTo({GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5});
  // The trace is opened before the process, which is handed kTraceChannels only when it exists;
  // without --trace, Walks and Activations stay empty.
  if (!options_.trace.empty()) {
    trace_ = std::make_unique<ProgramTrace>(options_.trace);
  }
  // Process reports a failure to start by throwing; here that becomes a recorded failure and
  // false, so the scenario can stop without an exception.
  try {
    process_ = std::make_unique<Process>(options_.program, showState,
                                         trace_ ? kTraceChannels : nullptr);
  } catch (const std::exception& error) {
    checks_.Fail(error.what());
    return false;
  }
  // The log must say which file ran: the tier runs the shipped exe and the twin side by side.
  checks_.Note("started " + Utf8(options_.program) + " as " + Utf8(process_->ImagePath()));
  const bool wow64 = process_->UnderWow64();
  // Any processBits other than 32 or 64 skips the check on the kind of process.
  if (options_.processBits == 32) {
    checks_.Expect(wow64, "the program runs as a 32-bit process under WOW64");
  } else if (options_.processBits == 64) {
    checks_.Expect(!wow64, "the program runs as a 64-bit process");
  }
  return true;
}

// Empty unless both a trace and a started process exist; the trace is filtered to the program's
// thread id.
std::vector<unsigned long> Session::Walks() const {
  return trace_ && process_ ? trace_->Walks(process_->ThreadId()) : std::vector<unsigned long>{};
}

std::vector<unsigned long> Session::Activations() const {
  return trace_ && process_ ? trace_->Activations(process_->ThreadId(), form_)
                            : std::vector<unsigned long>{};
}

// Turns the scaled box's x, y, width and height into a RECT's right and bottom edges.
RECT Session::Expected(const Box& designed) const {
  const Box box = ScaledBox(designed, zeroHeight_);
  return {box.x, box.y, box.x + box.width, box.y + box.height};
}

// The form must be a visible TForm1 of this process and is waited for up to the timeout; the
// TApplication window is looked up only once, after that.
bool Session::FindWindows(DWORD milliseconds) {
  form_ = WaitForTopLevel(process_->Id(), L"TForm1", true, milliseconds);
  app_ = FindTopLevel(process_->Id(), L"TApplication");
  if (!checks_.Expect(form_ != nullptr, "a visible window of class TForm1 appears") ||
      !checks_.Expect(app_ != nullptr, "a window of class TApplication exists")) {
    return false;
  }
  // Children of class Button are told apart by style: BS_GROUPBOX is the group box, any other is
  // the push button; if there are several of a kind, the last one found is kept.
  for (HWND child : Children(form_)) {
    if (ClassOf(child) != L"Button") {
      continue;
    }
    if ((GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) {
      groupBox_ = child;
    } else {
      button_ = child;
    }
  }
  return checks_.Expect(groupBox_ != nullptr, "the form holds a group box (class Button)") &&
         checks_.Expect(button_ != nullptr, "the form holds a push button (class Button)");
}

// The designed label box is relative to the group box, so its two corners are mapped from the
// group box's client coordinates to the screen.
RECT Session::LabelOnScreen() const {
  RECT label = Expected(kLabel);
  MapWindowPoints(groupBox_, nullptr, reinterpret_cast<POINT*>(&label), 2);
  return label;
}

LabelReading Session::WaitForLabel(bool expectInk, DWORD milliseconds) const {
  const RECT label = LabelOnScreen();
  // An empty label has no ink to wait for, so it is read once after a fixed 700 ms pause.
  if (!expectInk) {
    Sleep(700);
    return ReadLabel(Screenshot::Take(), label);
  }
  // Painted once it shows ink and two looks a moment apart agree: on a loaded machine the
  // emulated program can be caught half way through its paint, and Wine shows a window's
  // unpainted area black for a while (the whole label as ink).
  const long area = (label.right - label.left) * (label.bottom - label.top);
  const ULONGLONG end = GetTickCount64() + milliseconds;
  LabelReading reading = ReadLabel(Screenshot::Take(), label);
  for (;;) {
    Sleep(250);
    const LabelReading now = ReadLabel(Screenshot::Take(), label);
    // With a 100 by 20 label, 2000 dark pixels is the whole area and not yet painted; 300 dark
    // pixels seen the same in two looks 250 ms apart counts as painted.
    const bool painted = now.dark > 0 && now.dark < area && SameReading(now, reading);
    reading = now;
    // On timeout the last reading is returned anyway, so callers judge its content rather than a
    // flag.
    if (painted || GetTickCount64() >= end) {
      return reading;
    }
  }
}

bool Session::Activate() const {
  SetForegroundWindow(form_);
  // True only once the system reports the form in front, polled for up to kLoadedMachineWait.
  return WaitUntil([&] { return GetForegroundWindow() == form_; }, kLoadedMachineWait);
}

void Session::ExpectEnds(const std::string& how, DWORD milliseconds) {
  const bool ended = process_->WaitForExit(milliseconds);
  checks_.Expect(ended, how + " ends the program");
  // The exit code is read only after the process has ended; a timeout records just the one
  // failure.
  if (ended) {
    checks_.Expect(process_->ExitCode() == 0, "the program exits with code 0",
                   std::to_string(process_->ExitCode()));
  }
}

void Session::SaveScreenshot(const std::wstring& suffix) const {
  // Without a shot directory nothing is saved; a failed write is only noted.
  if (options_.shotDir.empty()) {
    return;
  }
  const std::wstring path = options_.shotDir + L"\\" + options_.name + suffix + L".bmp";
  if (!Screenshot::Take().SaveBmp(path)) {
    checks_.Note("could not write " + Utf8(path));
  }
}
