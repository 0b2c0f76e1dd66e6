// The one window procedure of the window layer's own window classes.
#pragma once

#include <windows.h>

#include <exception>

// Keeps the object passed to CreateWindowEx in GWLP_USERDATA from WM_NCCREATE to WM_NCDESTROY,
// tells it its window at both ends, and hands it every message between. What the handler
// throws is reported, never let out through the system's frames. T provides
// AttachWindow(HWND), DetachWindow(), HandleMessage(UINT, WPARAM, LPARAM) and
// HandleException(const std::exception_ptr&).
template <typename T>
LRESULT CALLBACK WindowThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created =
        static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    created->AttachWindow(window);
  }
  auto* self = reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->DetachWindow();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    self->HandleException(std::current_exception());
    return 0;
  }
}
