// The floor of the start-up benchmark: an empty window with the form's frame, caption, place
// and client size, and no other work at all. Two profiling builds add one ingredient of the
// program each: common controls 6 with a group box and a push button, or shell32.
#include <windows.h>

#if defined(PCSC_FLOOR_COMMON_CONTROLS)
#include <commctrl.h>
#endif
#if defined(PCSC_FLOOR_SHELL32)
#include <shellapi.h>
#endif
#if defined(PCSC_FLOOR_PHASES)
#include "PhaseClock.h"
#endif

#include "ui/Unit1Design.h"

namespace {

constexpr wchar_t kClassName[] = L"PcscBenchFloor";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
#if defined(PCSC_FLOOR_PHASES)
  PhaseClock clock;
  clock.Note("WinMain entered");
#endif
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &FloorProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0) {
    return 1;
  }

  RECT frame{0, 0, kForm1Design.clientWidth, kForm1Design.clientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const HWND window = CreateWindowExW(kExStyle, kClassName, kForm1Design.caption, kStyle,
                                      kForm1Design.left, kForm1Design.top,
                                      frame.right - frame.left, frame.bottom - frame.top,
                                      nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    return 1;
  }
#if defined(PCSC_FLOOR_COMMON_CONTROLS)
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 8, 5, 321, 108, window,
                  nullptr, instance, nullptr);
  CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 336, 16,
                  89, 41, window, nullptr, instance, nullptr);
#endif
#if defined(PCSC_FLOOR_SHELL32)
  // Only bound at load time, never called: what importing shell32 costs.
  decltype(&ShellExecuteA) volatile bound = &ShellExecuteA;
  static_cast<void>(bound);
#endif
  ShowWindow(window, showCommand);
  UpdateWindow(window);
#if defined(PCSC_FLOOR_PHASES)
  clock.Note("window shown and painted");
  clock.Write("floor");
  PostMessageW(window, WM_CLOSE, 0, 0);
#endif

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
