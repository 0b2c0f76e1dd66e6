// The program's own start-up, cut into phases: the same entry as the program's, with a clock
// read between the steps and a message hook that notes when the form is shown and painted.
// A profiling build only; it closes its window once the label has been painted.
//
// Usage: bench_phases <phases.txt>
#include <windows.h>

#include <cstdio>

#include "BenchSupport.h"
#include "PhaseClock.h"
#include "status/StatusCheck.h"
#include "ui/Unit1.h"
#include "ui/forms/win/Application.h"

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
};
Probe* gProbe = nullptr;

void Note(const char* phase) { gProbe->clock.Note(phase); }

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
      Note("FormShow done, form being shown");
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

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  Probe probe;
  gProbe = &probe;
  Note("WinMain entered (DLLs loaded, C++ runtime up)");
  {
    TApplication Application(instance);
    Application.Initialize();
    Note("Application.Initialize");
    TForm1* Form1 = nullptr;
    Application.CreateForm(Form1);
    Note("Application.CreateForm (form and controls created)");
    probe.form = Form1->Handle();
    probe.groupBox = Form1->GroupBox1->Handle();
    const DWORD thread = GetCurrentThreadId();
    probe.sentHook = SetWindowsHookExW(WH_CALLWNDPROC, &SentHook, nullptr, thread);
    probe.retrievedHook = SetWindowsHookExW(WH_GETMESSAGE, &RetrievedHook, nullptr, thread);
    Application.Run();
    UnhookWindowsHookEx(probe.sentHook);
    UnhookWindowsHookEx(probe.retrievedHook);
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
