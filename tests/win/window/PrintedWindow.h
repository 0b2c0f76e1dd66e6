// A window's client area printed (WM_PRINTCLIENT) or copied as shown into a memory DC, for tests
// that read its pixels.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "win32/ScopedWin.h"

class PrintedWindow {
 public:
  // A bitmap as large as the window's client area; nothing is printed yet.
  explicit PrintedWindow(HWND window);
  PrintedWindow(const PrintedWindow&) = delete;
  PrintedWindow& operator=(const PrintedWindow&) = delete;

  // Prints the window as it would paint now.
  void Print() const;
  // Copies what the window shows now, from its own DC: what its last paint left there.
  void CopyShown() const;
  // Pixels of exactly this colour in the rectangle (client coordinates), leaving out the
  // rectangles in `except`.
  int Count(const RECT& area, COLORREF colour, const std::vector<RECT>& except = {}) const;
  // Pixels in the rectangle that differ from the other print's.
  int Differences(const PrintedWindow& other, const RECT& area) const;

 private:
  HWND window_;
  ScopedMemoryDc dc_;
  ScopedBitmap bitmap_;
  std::optional<SelectedObject> selected_;  // goes first, before the bitmap and the DC
};
