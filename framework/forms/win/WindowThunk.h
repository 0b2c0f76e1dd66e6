// The one window procedure of the window layer, for its own window classes and for the system
// windows it subclasses.
#pragma once

#include <windows.h>

#include "Controls.h"

// Keeps the object in GWLP_USERDATA from WM_NCCREATE (whose lpCreateParams it is) or from
// SubclassWindow to WM_NCDESTROY, tells it its window at both ends, and hands it every message
// between. What the handler throws is reported through RunHandler, never let out through the
// system's frames. T provides AttachWindow(HWND), DetachWindow(), HandleMessage(UINT, WPARAM,
// LPARAM), CallDefault(UINT, WPARAM, LPARAM) and HandleException(const std::exception*).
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
    // Only a top-level window of our own classes gets messages before WM_NCCREATE.
    return DefWindowProcW(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    const LRESULT result = self->CallDefault(message, wParam, lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->DetachWindow();
    return result;
  }
  LRESULT result = 0;
  RunHandler(*self, [&] { result = self->HandleMessage(message, wParam, lParam); });
  return result;
}

// Puts a window made by a system class (a button, say) under WindowThunk<T>, as if it had been
// created with `self` as its parameter. Returns the class's own procedure, which the object's
// CallDefault must call from then on.
template <typename T>
WNDPROC SubclassWindow(HWND window, T* self) {
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  self->AttachWindow(window);
  return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowThunk<T>)));
}
