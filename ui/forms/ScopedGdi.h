// Owning wrappers for the handles, GDI objects and device contexts the window layer uses.
#pragma once

#include <windows.h>

#include <utility>

// One owned handle of type H, released by Release(H) when the wrapper goes.
template <typename H, typename Traits>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(H handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, H{})) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      reset(std::exchange(other.handle_, H{}));
    }
    return *this;
  }

  H get() const { return handle_; }
  explicit operator bool() const { return handle_ != H{}; }
  void reset(H handle = H{}) {
    if (handle_ != H{}) {
      Traits::Release(handle_);
    }
    handle_ = handle;
  }

 private:
  H handle_{};
};

struct GdiObjectTraits {
  static void Release(HGDIOBJ object) { DeleteObject(object); }
};
struct IconTraits {
  static void Release(HICON icon) { DestroyIcon(icon); }
};
struct MemoryDcTraits {
  static void Release(HDC dc) { DeleteDC(dc); }
};
struct WindowTraits {
  static void Release(HWND window) { DestroyWindow(window); }
};

using ScopedFont = UniqueHandle<HFONT, GdiObjectTraits>;
using ScopedBrush = UniqueHandle<HBRUSH, GdiObjectTraits>;
using ScopedPen = UniqueHandle<HPEN, GdiObjectTraits>;
using ScopedBitmap = UniqueHandle<HBITMAP, GdiObjectTraits>;
using ScopedIcon = UniqueHandle<HICON, IconTraits>;
using ScopedMemoryDc = UniqueHandle<HDC, MemoryDcTraits>;
using ScopedWindow = UniqueHandle<HWND, WindowTraits>;

// A window's DC, got with GetDC and released with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) {
      ReleaseDC(window_, dc_);
    }
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a DC, and the one it replaced put back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(dc_, previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// The DC state (clip region, colours, modes) saved and restored.
class SavedDcState {
 public:
  explicit SavedDcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDcState() { RestoreDC(dc_, saved_); }
  SavedDcState(const SavedDcState&) = delete;
  SavedDcState& operator=(const SavedDcState&) = delete;

 private:
  HDC dc_;
  int saved_;
};
