// Finding the program's windows from outside, as a user's tools would, and reading them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);

// The top-level windows of one process, visible or not.
std::vector<HWND> TopLevelWindows(DWORD processId);
// The first top-level window of the process with that class; nullptr if none.
HWND FindTopLevel(DWORD processId, const std::wstring& className);
// Waits for such a window (visible, if asked); nullptr when the time runs out.
HWND WaitForTopLevel(DWORD processId, const std::wstring& className, bool visible,
                     DWORD milliseconds);
// The direct child windows of `parent`, in Z order.
std::vector<HWND> Children(HWND parent);

// A window's rectangle relative to its parent's client area (or the screen for top-level).
RECT PlaceInParent(HWND window);
RECT ClientRect(HWND window);
POINT ScreenPoint(HWND window, POINT client);
std::string Describe(const RECT& rect);  // "x,y w×h"

// How long a wait for the program may take on a loaded machine, where the emulated program can
// stall for seconds: a bound that a slow but right run never reaches, not a speed target.
constexpr DWORD kLoadedMachineWait = 30000;

// Waits until `condition` holds, polling; false when the time runs out.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    if (condition()) {
      return true;
    }
    if (GetTickCount64() >= end) {
      return false;
    }
    Sleep(50);
  }
}
