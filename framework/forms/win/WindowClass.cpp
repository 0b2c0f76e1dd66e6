// Registering the window layer's own window classes.
#include "WindowClass.h"

#include "core/Error.h"
#include "core/String.h"

void RegisterWindowClass(const WNDCLASSEXW& windowClass, const char* owner) {
  // GetClassInfoExW needs cbSize set first, or it fails and a taken name would look free.
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &existing) != FALSE) {
    // The same procedure means this class is already registered and in use, and registering it
    // again would fail.
    if (existing.lpfnWndProc == windowClass.lpfnWndProc) {
      return;
    }
    throw pcsc::Error(pcsc::string(owner) + ": its window class is taken by another");
  }
  if (RegisterClassExW(&windowClass) == 0) {
    throw pcsc::Error(pcsc::string(owner) + ": cannot register its window class");
  }
}
