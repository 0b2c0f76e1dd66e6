// Counting this process's GDI objects, USER objects and kernel handles by probing their tables.
#include "ObjectCounts.h"

#include <windows.h>

namespace {

// GDI and USER handles keep the slot in their low word.
constexpr unsigned kHandleSlots = 0x10000;
// USER handles start at 0x20 and step by 2.
constexpr unsigned kFirstUserHandle = 0x20;
// Kernel handle values are multiples of 4; far more slots than this program ever fills.
constexpr ULONG_PTR kKernelHandleValues = 4 * 16384;

// Exported by user32 but not declared: answers for any live cursor or icon and makes nothing.
using GetCursorFrameInfoFn = HCURSOR(WINAPI*)(HCURSOR cursor, DWORD reserved, DWORD step,
                                              DWORD* rate, DWORD* steps);

GetCursorFrameInfoFn CursorFrameInfo() {
  static const auto function = reinterpret_cast<GetCursorFrameInfoFn>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32"), "GetCursorFrameInfo")));
  return function;
}

bool IsOurWindow(HWND window) {
  // Only a window of this process tells its window procedure; asking about anyone else's, or
  // an empty slot, is answered on the spot without a round trip to the server.
  return GetWindowLongPtrW(window, GWLP_WNDPROC) != 0;
}

bool IsCursorOrIcon(HANDLE handle) {
  const GetCursorFrameInfoFn frameInfo = CursorFrameInfo();
  DWORD rate = 0;
  DWORD steps = 0;
  return frameInfo != nullptr &&
         frameInfo(static_cast<HCURSOR>(handle), 0, 0, &rate, &steps) != nullptr;
}

}  // namespace

bool operator==(const ObjectCounts& a, const ObjectCounts& b) {
  return a.gdi == b.gdi && a.user == b.user && a.kernel == b.kernel;
}

bool operator!=(const ObjectCounts& a, const ObjectCounts& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& out, const ObjectCounts& counts) {
  return out << "{gdi " << counts.gdi << ", user " << counts.user << ", kernel " << counts.kernel
             << "}";
}

long CountGdiObjects() {
  long count = 0;
  for (unsigned slot = 0; slot < kHandleSlots; ++slot) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(slot))) != 0) {
      ++count;
    }
  }
  return count;
}

long CountUserObjects() {
  long count = 0;
  for (unsigned slot = kFirstUserHandle; slot < kHandleSlots; slot += 2) {
    const auto handle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(slot));
    if (IsOurWindow(static_cast<HWND>(handle)) || IsMenu(static_cast<HMENU>(handle)) ||
        IsCursorOrIcon(handle)) {
      ++count;
    }
  }
  return count;
}

long CountKernelHandles() {
  long count = 0;
  for (ULONG_PTR value = 4; value < kKernelHandleValues; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) != FALSE) {
      ++count;
    }
  }
  return count;
}

ObjectCounts CountObjects() {
  ObjectCounts counts;
  counts.gdi = CountGdiObjects();
  counts.user = CountUserObjects();
  counts.kernel = CountKernelHandles();
  return counts;
}
