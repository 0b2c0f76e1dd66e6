// Starting the program, finding its windows and reading its label for the scenarios.
#include "Session.h"

#include <stdexcept>

#include "Input.h"
#include "ProgramWindows.h"
#include "Screen.h"
#include "win32/ScopedWin.h"

int MeasureZeroHeight() {
  const WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  const ScopedFont font(CreateFontW(-MulDiv(16, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
  const SelectedObject selected(screen.get(), font.get());
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
  return size.cy;
}

Session::Session(const Options& options, Checks& checks)
    : options_(options), checks_(checks), zeroHeight_(MeasureZeroHeight()) {}

bool Session::Start(WORD showState) {
  // The pointer out of the way, so that the program starts with nothing under it.
  MoveTo({GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5});
  try {
    process_ = std::make_unique<Process>(options_.program, showState);
  } catch (const std::exception& error) {
    checks_.Fail(error.what());
    return false;
  }
  return true;
}

bool Session::FindWindows(DWORD milliseconds) {
  form_ = WaitForTopLevel(process_->Id(), L"TForm1", true, milliseconds);
  app_ = FindTopLevel(process_->Id(), L"TApplication");
  if (!checks_.Expect(form_ != nullptr, "a visible window of class TForm1 appears") ||
      !checks_.Expect(app_ != nullptr, "a window of class TApplication exists")) {
    return false;
  }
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

RECT Session::LabelOnScreen() const {
  const POINT origin = ScreenPoint(groupBox_, {Scaled(kLabel.x), Scaled(kLabel.y)});
  return {origin.x, origin.y, origin.x + Scaled(kLabel.x + kLabel.width) - Scaled(kLabel.x),
          origin.y + Scaled(kLabel.y + kLabel.height) - Scaled(kLabel.y)};
}

LabelReading Session::WaitForLabel(bool expectInk, DWORD milliseconds) const {
  LabelReading reading;
  if (!expectInk) {
    Sleep(700);
    return ReadLabel(Screenshot::Take(), LabelOnScreen());
  }
  WaitUntil(
      [&] {
        reading = ReadLabel(Screenshot::Take(), LabelOnScreen());
        return reading.dark > 0;
      },
      milliseconds);
  // One more look once painting has surely finished, so the reading is of the whole text.
  Sleep(200);
  return ReadLabel(Screenshot::Take(), LabelOnScreen());
}

bool Session::Activate() const {
  SetForegroundWindow(form_);
  return WaitUntil([&] { return GetForegroundWindow() == form_; }, 3000);
}

void Session::ExpectEnds(const std::string& how, DWORD milliseconds) {
  const bool ended = process_->WaitForExit(milliseconds);
  checks_.Expect(ended, how + " ends the program");
  if (ended) {
    checks_.Expect(process_->ExitCode() == 0, "the program exits with code 0",
                   std::to_string(process_->ExitCode()));
  }
}

void Session::SaveScreenshot(const std::wstring& suffix) const {
  if (options_.shotDir.empty()) {
    return;
  }
  const std::wstring path = options_.shotDir + L"\\" + options_.name + suffix + L".bmp";
  if (!Screenshot::Take().SaveBmp(path)) {
    checks_.Note("could not write " + Utf8(path));
  }
}
