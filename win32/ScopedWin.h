// Owning wrappers for the kernel handles, windows, GDI objects and device contexts that the
// program, its tests and its benchmark use.
#pragma once

#include <windows.h>

#include <utility>

// One owned handle of type H, released by Release(H) when the wrapper goes; the traits'
// IsNone(H) says which values own nothing.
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
  explicit operator bool() const { return !Traits::IsNone(handle_); }
  void reset(H handle = H{}) {
    if (!Traits::IsNone(handle_)) {
      Traits::Release(handle_);
    }
    handle_ = handle;
  }
  // Gives the handle up without releasing it.
  H release() { return std::exchange(handle_, H{}); }
  // For functions that hand a new handle back through a pointer; any old one is released first.
  H* Receive() {
    reset();
    return &handle_;
  }

 private:
  H handle_{};
};

// Most handles have a single "no handle" value, the null one.
struct NullMeansNone {
  static bool IsNone(const void* handle) { return handle == nullptr; }
};

struct GdiObjectTraits : NullMeansNone {
  static void Release(HGDIOBJ object) { DeleteObject(object); }
};
struct IconTraits : NullMeansNone {
  static void Release(HICON icon) { DestroyIcon(icon); }
};
struct MemoryDcTraits : NullMeansNone {
  static void Release(HDC dc) { DeleteDC(dc); }
};
struct WindowTraits : NullMeansNone {
  static void Release(HWND window) { DestroyWindow(window); }
};
// Kernel functions fail with null (CreateEvent, OpenProcess) or with INVALID_HANDLE_VALUE
// (CreateFile, CreateToolhelp32Snapshot); neither is a handle to close.
struct KernelHandleTraits {
  static bool IsNone(HANDLE handle) { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
  static void Release(HANDLE handle) { CloseHandle(handle); }
};

using ScopedFont = UniqueHandle<HFONT, GdiObjectTraits>;
using ScopedBitmap = UniqueHandle<HBITMAP, GdiObjectTraits>;
using ScopedIcon = UniqueHandle<HICON, IconTraits>;
using ScopedMemoryDc = UniqueHandle<HDC, MemoryDcTraits>;
using ScopedWindow = UniqueHandle<HWND, WindowTraits>;
using ScopedHandle = UniqueHandle<HANDLE, KernelHandleTraits>;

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
