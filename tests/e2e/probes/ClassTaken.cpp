// A build of the window in which another part of the process has taken the application's window
// class before the program starts: the program fails before its message loop, as a window that
// cannot be made or a design that lacks a control would make it fail. Its probes answer as the
// window tests' do (tests/support/Missing64Probes.cpp).
#include <windows.h>

namespace {

LRESULT CALLBACK Foreign(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// Registered while the exe's globals are made, before WinMain runs.
const ATOM kTaken = [] {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &Foreign;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"TApplication";
  return RegisterClassExW(&windowClass);
}();

}  // namespace
