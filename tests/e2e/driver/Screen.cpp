// Screen capture through BitBlt (PrintWindow gives black bitmaps under Wine) and BMP files.
#include "Screen.h"

#include <fstream>

#include "ScreenCapture.h"

// Each class needs every channel on the stated side of its threshold, so greys and mixed edge
// pixels match none: (0x30,0x30,0xC0) is blue, but (0x70,0x40,0x40) is neither dark nor red.
bool IsDark(Rgb c) { return c.r < 0x70 && c.g < 0x70 && c.b < 0x70; }
bool IsBlue(Rgb c) { return c.b > 0xB0 && c.r < 0x60 && c.g < 0x60; }
bool IsRed(Rgb c) { return c.r > 0xB0 && c.g < 0x60 && c.b < 0x60; }

// The capture's own width and height are kept, so At checks its bounds against what was actually
// read.
Screenshot Screenshot::Take() {
  Screenshot shot;
  const ScreenPixels screen =
      CaptureScreen(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  shot.width_ = screen.width;
  shot.height_ = screen.height;
  shot.pixels_ = screen.pixels;
  return shot;
}

// Coordinates off the shot read as black instead of failing, so Count and Centre may be given
// areas that run past the edge; such points count as dark to IsDark.
Rgb Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return {0, 0, 0};
  }
  // Row-major, top row first, one 0x00RRGGBB word per pixel; the index is computed in size_t.
  const std::uint32_t p =
      pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
          static_cast<std::uint8_t>(p)};
}

// Scans the half-open area [left,right) by [top,bottom); an empty or inverted RECT gives 0.
int Screenshot::Count(const RECT& area, const std::function<bool(Rgb)>& test) const {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (test(At(x, y))) {
        ++count;
      }
    }
  }
  return count;
}

// The centroid of the matching pixels, truncated by integer division: matches at x=10 and x=13
// give 11. `centre` is left untouched when nothing matches.
bool Screenshot::Centre(const RECT& area, const std::function<bool(Rgb)>& test,
                        POINT& centre) const {
  long sumX = 0;
  long sumY = 0;
  long count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (test(At(x, y))) {
        sumX += x;
        sumY += y;
        ++count;
      }
    }
  }
  if (count == 0) {
    return false;
  }
  centre = {sumX / count, sumY / count};
  return true;
}

namespace {

// An empty or inverted area means the whole shot, so SaveBmp's default {} saves everything.
RECT WholeOrPart(const RECT& area, int width, int height) {
  if (area.right <= area.left || area.bottom <= area.top) {
    return {0, 0, width, height};
  }
  return area;
}

// BMP fields are little-endian, so the low byte is written first whatever the host's byte order.
void Put32(std::ofstream& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                         static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  out.write(bytes, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

}  // namespace

bool Screenshot::SaveBmp(const std::wstring& path, const RECT& area) const {
  const RECT part = WholeOrPart(area, width_, height_);
  const int w = part.right - part.left;
  const int h = part.bottom - part.top;
  // Each BMP row is padded to a multiple of 4 bytes: w=5 needs 15 bytes and rounds up to 16.
  const int stride = (w * 3 + 3) & ~3;
  std::ofstream out(path.c_str(), std::ios::binary);
  if (!out) {
    return false;
  }
  const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * h);
  // A 14-byte file header followed by a 40-byte info header, 54 bytes in all, which is why the
  // pixel data starts at offset 54.
  out.write("BM", 2);
  Put32(out, 54 + imageSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));  // bottom row first, as BMP readers expect
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // The padding bytes stay zero, since each line overwrites only the first w*3 bytes of the row.
  std::string row(static_cast<size_t>(stride), '\0');
  for (int y = part.bottom - 1; y >= part.top; --y) {
    for (int x = 0; x < w; ++x) {
      // Parts of the area beyond the shot come out black through At's bounds check.
      const Rgb c = At(part.left + x, y);
      row[static_cast<size_t>(x) * 3] = static_cast<char>(c.b);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>(c.g);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(c.r);
    }
    out.write(row.data(), stride);
  }
  // False if any write failed, because the stream's failure state stays set once raised.
  return static_cast<bool>(out);
}

// The two areas may sit at different places, so one control can be matched across two shots; areas
// of different sizes are unequal at once, and pixels off either shot both read black.
bool Screenshot::SameAs(const Screenshot& other, const RECT& area, const RECT& otherArea) const {
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  if (w != otherArea.right - otherArea.left || h != otherArea.bottom - otherArea.top) {
    return false;
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb a = At(area.left + x, area.top + y);
      const Rgb b = other.At(otherArea.left + x, otherArea.top + y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) {
        return false;
      }
    }
  }
  return true;
}

bool Screenshot::LoadBmp(const std::wstring& path, Screenshot& into) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) {
    return false;
  }
  unsigned char header[54];
  // Only the signature and the low byte of the bit count at offset 28 are checked; the width and
  // height at offsets 18 and 22 are taken as they stand.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' ||
      header[1] != 'M' || header[28] != 24) {
    return false;
  }
  auto get32 = [&](int at) {
    return static_cast<std::uint32_t>(header[at]) |
           static_cast<std::uint32_t>(header[at + 1]) << 8 |
           static_cast<std::uint32_t>(header[at + 2]) << 16 |
           static_cast<std::uint32_t>(header[at + 3]) << 24;
  };
  const int w = static_cast<int>(get32(18));
  const int h = static_cast<int>(get32(22));
  const int stride = (w * 3 + 3) & ~3;
  // `into` is reset first, so after a failed row read it holds a partly filled image of the
  // header's size, not its old contents.
  into = Screenshot();
  into.width_ = w;
  into.height_ = h;
  into.pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::string row(static_cast<size_t>(stride), '\0');
  // Rows come bottom first, as SaveBmp writes them, and each is read at its padded stride so that
  // the next row starts on its boundary.
  for (int y = h - 1; y >= 0; --y) {
    if (!in.read(row.data(), stride)) {
      return false;
    }
    for (int x = 0; x < w; ++x) {
      const auto b = static_cast<std::uint8_t>(row[static_cast<size_t>(x) * 3]);
      const auto g = static_cast<std::uint8_t>(row[static_cast<size_t>(x) * 3 + 1]);
      const auto r = static_cast<std::uint8_t>(row[static_cast<size_t>(x) * 3 + 2]);
      // Reassembled as 0x00RRGGBB from the file's blue, green, red byte order.
      into.pixels_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    }
  }
  return true;
}
