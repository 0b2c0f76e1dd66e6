// Reading screen pixels through a DIB section.
#include "ScreenCapture.h"

#include <algorithm>

#include "win32/ScopedWin.h"

// Builds a top-down 32-bit DIB section the size of the rectangle, copies the screen into it with
// BitBlt, then copies the pixels out. Any failure on the way returns the capture still empty, with
// width and height left at 0.
ScreenPixels CaptureScreen(const RECT& rect) {
  ScreenPixels capture;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) {
    return capture;
  }
  const WindowDc screen(nullptr);
  const ScopedMemoryDc memory(CreateCompatibleDC(screen.get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const ScopedBitmap bitmap(
      CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!memory || !bitmap || bits == nullptr) {
    return capture;
  }
  {
    // The bitmap stays selected into the memory DC only for the BitBlt; leaving this scope
    // deselects it before its bits are read.
    const SelectedObject selected(memory.get(), bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY)) {
      return capture;
    }
  }
  // Makes GDI finish writing into the bits before they are read straight from memory.
  GdiFlush();
  const auto* source = static_cast<const std::uint32_t*>(bits);
  // At 32 bits per pixel, rows have no padding. For example, a 240 by 120 rectangle gives 28800
  // pixels, read as one run.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  capture.width = width;
  capture.height = height;
  capture.pixels.resize(count);
  // The alpha byte is not defined for screen pixels.
  std::transform(source, source + count, capture.pixels.begin(),
                 [](std::uint32_t pixel) { return pixel & 0x00FFFFFFu; });
  return capture;
}
