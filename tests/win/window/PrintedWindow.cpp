// A window's client area printed into a memory DC.
#include "PrintedWindow.h"

// The bitmap is made compatible with the screen DC, not with the new memory DC. A fresh memory DC
// holds a 1×1 monochrome bitmap, so a bitmap compatible with it would be monochrome too.
// GetClientRect's origin is 0,0, so right and bottom are the width and height.
PrintedWindow::PrintedWindow(HWND window) : window_(window) {
  RECT client{};
  GetClientRect(window_, &client);
  const WindowDc screen(nullptr);
  dc_.reset(CreateCompatibleDC(screen.get()));
  bitmap_.reset(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
  selected_.emplace(dc_.get(), bitmap_.get());
}

void PrintedWindow::Print() const {
  // The print holds pixels only where the window draws in answer to WM_PRINTCLIENT.
  SendMessageW(window_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.get()), PRF_CLIENT);
}

void PrintedWindow::CopyShown() const {
  RECT client{};
  GetClientRect(window_, &client);
  const WindowDc shown(window_);
  BitBlt(dc_.get(), 0, 0, client.right, client.bottom, shown.get(), 0, 0, SRCCOPY);
}

// Each pixel is tested against every hole. For example, a 10×10 area with one 2×2 hole inside it
// counts at most 96 pixels.
int PrintedWindow::Count(const RECT& area, COLORREF colour, const std::vector<RECT>& except) const {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      bool excluded = false;
      for (const RECT& hole : except) {
        excluded = excluded || PtInRect(&hole, POINT{x, y}) != FALSE;
      }
      count += !excluded && GetPixel(dc_.get(), x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

int PrintedWindow::Differences(const PrintedWindow& other, const RECT& area) const {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      count += GetPixel(dc_.get(), x, y) != GetPixel(other.dc_.get(), x, y) ? 1 : 0;
    }
  }
  return count;
}
