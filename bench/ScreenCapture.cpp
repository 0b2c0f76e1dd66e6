// Reading screen pixels through a DIB section, and the comparisons the start-up bench makes.
#include "ScreenCapture.h"

#include <algorithm>
#include <cstdlib>

#include "forms/ScopedGdi.h"

ScreenPixels CaptureScreen(const RECT& rect) {
  ScreenPixels capture;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // An empty or inverted rectangle returns a capture of width 0, which SameShare treats as unlike
  // anything.
  if (width <= 0 || height <= 0) {
    return capture;
  }
  const WindowDc screen(nullptr);
  const ScopedMemoryDc memory(CreateCompatibleDC(screen.get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so its first row is the screen's top row, as At(x,
  // y) expects.
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  // At 32 bits each row is a whole number of uint32 values with no padding, so the bits read
  // straight as width times height pixels.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const ScopedBitmap bitmap(
      CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!memory || !bitmap || bits == nullptr) {
    return capture;
  }
  {
    // The bitmap is selected into the memory DC only for this block, while BitBlt copies the
    // screen into it.
    const SelectedObject selected(memory.get(), bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top, SRCCOPY)) {
      return capture;
    }
  }
  // GDI may batch its drawing, so it is flushed before the CPU reads the DIB's bits.
  GdiFlush();
  const auto* source = static_cast<const std::uint32_t*>(bits);
  // Multiplied as size_t so that a large rectangle's pixel count cannot overflow int.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  capture.width = width;
  capture.height = height;
  capture.pixels.resize(count);
  // The alpha byte is not defined for screen pixels.
  std::transform(source, source + count, capture.pixels.begin(),
                 [](std::uint32_t pixel) { return pixel & 0x00FFFFFFu; });
  return capture;
}

double SameShare(const ScreenPixels& a, const ScreenPixels& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
    return 0.0;
  }
  std::size_t same = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    same += a.pixels[i] == b.pixels[i] ? 1 : 0;
  }
  return static_cast<double>(same) / static_cast<double>(a.pixels.size());
}

int InkPixels(const ScreenPixels& capture, const RECT& area, std::uint32_t background) {
  const auto channel = [](std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFFu);
  };
  // The rectangle is clipped to the capture, so an area partly or wholly outside it counts only
  // the pixels inside, possibly none.
  const int left = std::max(0L, area.left);
  const int top = std::max(0L, area.top);
  const int right = std::min(static_cast<long>(capture.width), area.right);
  const int bottom = std::min(static_cast<long>(capture.height), area.bottom);
  int ink = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint32_t pixel = capture.At(x, y);
      // Red, green and blue differences summed, 0 to 765; above 96 counts as ink: black text on
      // 240,240,240 gives 720, a 30-per-channel tint gives 90.
      const int distance = std::abs(channel(pixel, 16) - channel(background, 16)) +
                           std::abs(channel(pixel, 8) - channel(background, 8)) +
                           std::abs(channel(pixel, 0) - channel(background, 0));
      ink += distance > 96 ? 1 : 0;
    }
  }
  return ink;
}
