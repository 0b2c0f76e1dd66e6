// Window lookup by process and class: the program names no window we could search by title.
#include "ProgramWindows.h"

#include <cstdio>

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  // Names longer than 255 characters are cut short. A failed call leaves an empty string.
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

namespace {

struct Search {
  DWORD processId;
  std::vector<HWND> found;
};

// Returning TRUE every time keeps EnumWindows going, so every top-level window is tested against
// the process id.
BOOL CALLBACK Collect(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId) {
    search->found.push_back(window);
  }
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId) {
  Search search{processId, {}};
  EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Returns the first match in EnumWindows' order; other windows of that class in the process are
// ignored.
HWND FindTopLevel(DWORD processId, const std::wstring& className) {
  for (HWND window : TopLevelWindows(processId)) {
    if (ClassOf(window) == className) {
      return window;
    }
  }
  return nullptr;
}

// Polls through WaitUntil every 50 ms, looking the window up again each time, so a window created
// late or re-created is still found.
HWND WaitForTopLevel(DWORD processId, const std::wstring& className, bool visible,
                     DWORD milliseconds) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = FindTopLevel(processId, className);
        return found != nullptr && (!visible || IsWindowVisible(found));
      },
      milliseconds);
  // The condition is checked again because WaitUntil's result is dropped. On a timeout, found may
  // hold a hidden window, which must not be returned when a visible one was asked for.
  return (found && (!visible || IsWindowVisible(found))) ? found : nullptr;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  // GW_CHILD followed by GW_HWNDNEXT walks a single level of siblings; grandchildren are not
  // listed.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

RECT PlaceInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // Only WS_CHILD windows are mapped. For an owned top-level window GetParent returns the owner,
  // and mapping into that owner would give the wrong origin.
  const HWND parent =
      (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
  if (parent) {
    // The RECT is passed as two POINTs, its corners, both moved into the parent's client
    // coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  }
  return rect;
}

RECT ClientRect(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

POINT ScreenPoint(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

std::string Describe(const RECT& rect) {
  char text[64];
  // A rect of 10,20 to 110,70 prints as "10,20 100x50".
  std::snprintf(text, sizeof text, "%ld,%ld %ldx%ld", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
  return text;
}
