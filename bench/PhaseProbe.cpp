// The program's own start-up, cut into phases: the same entry as the program's, with a clock
// read between the steps, the show handler and the status probes wrapped to time them, and a
// message hook that notes when the form is shown and painted. A profiling build only; it closes
// its window once the label has been painted.
//
// Usage: bench_phases <phases.txt>
#include <windows.h>

#include <cstdio>

#include "BenchSupport.h"
#include "PhaseClock.h"
#include "status/StatusCheck.h"
#include "status/win/ProcessLookup.h"
#include "status/win/WindowsEdition.h"
#include "ui/Unit1.h"
#include "framework/forms/win/Application.h"

namespace {

// The hooks have no context pointer: this is the one place they can write to.
struct Probe {
  PhaseClock clock;
  HWND form = nullptr;
  HWND groupBox = nullptr;
  bool formShowSeen = false;
  bool groupBoxPaintSeen = false;
  bool closePosted = false;
  HHOOK sentHook = nullptr;
  HHOOK retrievedHook = nullptr;
  HHOOK creationHook = nullptr;
  int windowsCreated = 0;
};
Probe* gProbe = nullptr;

void Note(const char* phase) { gProbe->clock.Note(phase); }

// The program's first windows, in the order it makes them: the application's, the form, the
// group box, the button.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  static const char* const kWindows[] = {
      "application window about to be created", "form window about to be created",
      "group box window about to be created", "button window about to be created"};
  if (code == HCBT_CREATEWND && gProbe->windowsCreated < 4) {
    Note(kWindows[gProbe->windowsCreated++]);
  }
  return CallNextHookEx(gProbe->creationHook, code, wParam, lParam);
}

void NotePaintOfGroupBox(UINT message) {
  if (message == WM_PAINT && !gProbe->groupBoxPaintSeen) {
    gProbe->groupBoxPaintSeen = true;
    Note("group box (with the label) starts painting");
    // Comes out of the queue once the paint has been done.
    PostMessageW(gProbe->form, WM_APP, 0, 0);
  }
}

LRESULT CALLBACK SentHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->hwnd == gProbe->form) {
    if (message->message == WM_SHOWWINDOW && !gProbe->formShowSeen) {
      gProbe->formShowSeen = true;
      Note("ShowWindow: form being shown");
    }
  }
  // UpdateWindow paints the children at once, through sent messages.
  if (code == HC_ACTION && message->hwnd == gProbe->groupBox) {
    NotePaintOfGroupBox(message->message);
  }
  return CallNextHookEx(gProbe->sentHook, code, wParam, lParam);
}

LRESULT CALLBACK RetrievedHook(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    if (message->hwnd == gProbe->groupBox) {
      NotePaintOfGroupBox(message->message);
    } else if (message->hwnd == gProbe->form && message->message == WM_APP &&
               !gProbe->closePosted) {
      gProbe->closePosted = true;
      Note("label painted");
      PostMessageW(gProbe->form, WM_CLOSE, 0, 0);
    }
  }
  return CallNextHookEx(gProbe->retrievedHook, code, wParam, lParam);
}

// Noted while the start-up lasts; the warm check after it only adds its total.
bool TimedProcessExists(std::string_view name) {
  if (!gProbe->closePosted) {
    Note("FormShow: status check starts");
  }
  const bool exists = ProcessExists(name);
  if (!gProbe->closePosted) {
    Note("ProcessExists (the process list walked)");
  }
  return exists;
}

bool TimedIsWindows64() {
  const bool windows64 = IsWindows64();
  if (!gProbe->closePosted) {
    Note("IsWindows64");
  }
  return windows64;
}

}  // namespace

// This exe's probes: the system's own, each timed.
const StatusProbes& ProgramProbes() {
  static constexpr StatusProbes kTimed{&TimedProcessExists, &TimedIsWindows64};
  return kTimed;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
  Probe probe;
  gProbe = &probe;
  Note("WinMain entered (DLLs loaded, C++ runtime up)");
  probe.creationHook = SetWindowsHookExW(WH_CBT, &CreationHook, nullptr, GetCurrentThreadId());
  {
    TApplication Application(instance);
    Application.Initialize();
    Note("Application.Initialize");
    TForm1* Form1 = nullptr;
    Application.CreateForm(Form1);
    Note("Application.CreateForm (form and controls created)");
    probe.form = Form1->Handle();
    probe.groupBox = Form1->GroupBox1->Handle();
    // FormShow runs inside Run, just before the form is shown.
    const TNotifyEvent formShow = Form1->OnShow;
    Form1->OnShow = [&formShow](TObject* sender) {
      Note("Application.Run up to FormShow");
      formShow(sender);
      Note("FormShow done (status text laid out in the label)");
    };
    const DWORD thread = GetCurrentThreadId();
    probe.sentHook = SetWindowsHookExW(WH_CALLWNDPROC, &SentHook, nullptr, thread);
    probe.retrievedHook = SetWindowsHookExW(WH_GETMESSAGE, &RetrievedHook, nullptr, thread);
    Application.Run(showCommand);
    UnhookWindowsHookEx(probe.sentHook);
    UnhookWindowsHookEx(probe.retrievedHook);
    UnhookWindowsHookEx(probe.creationHook);
  }
  // The status check once more, warm, for its own share.
  const double checkStart = NowMicroseconds();
  ChooseStatusText();
  const double checkMs = (NowMicroseconds() - checkStart) / 1e3;

  char check[64];
  std::snprintf(check, sizeof(check), " a second ChooseStatusText %.2f ms", checkMs);
  probe.clock.Write("program", check);
  return 0;
}
