// Registering the window layer's own window classes.
#include "WindowClass.h"

#include <stdexcept>
#include <string>

// A class is registered once per instance and name, and a later call with the same window
// procedure returns quietly. A name held by another procedure, or a failed registration, throws
// with the owner's name in front.
void RegisterWindowClass(const WNDCLASSEXW& windowClass, const char* owner) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing) != FALSE) {
    if (existing.lpfnWndProc == windowClass.lpfnWndProc) {
      return;
    }
    throw std::runtime_error(std::string(owner) + ": its window class is taken by another");
  }
  if (RegisterClassExW(&windowClass) == 0) {
    throw std::runtime_error(std::string(owner) + ": cannot register its window class");
  }
}
