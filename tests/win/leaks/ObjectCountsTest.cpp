// The object counts must see a deliberate leak of every kind of object the program makes, and
// fall back when it is freed; otherwise the load tests' "nothing moved" would prove nothing.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "StringPrinters.h"
#include "ObjectCounts.h"
#include "win32/ScopedWin.h"

namespace {

// Each case makes this many objects of one kind. The case's count must rise by at least this much,
// and all three counts must return to their first values once the objects are freed.
constexpr int kLeaked = 64;

// A negative lfHeight asks for a character height of 11 logical units. The underline is one more
// attribute of the same single font object.
HANDLE MakeFont() {
  LOGFONTW font{};
  font.lfHeight = -11;
  font.lfUnderline = TRUE;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpyW(font.lfFaceName, L"MS Sans Serif");
  return CreateFontIndirectW(&font);
}

// ICONINFO in order: fIcon TRUE makes an icon rather than a cursor, the hotspot is 0,0, then the
// 1-bit mask and the 32-bit colour bitmap, both 16 by 16.
HANDLE MakeIcon() {
  const ScopedBitmap color(CreateBitmap(16, 16, 1, 32, nullptr));
  const ScopedBitmap mask(CreateBitmap(16, 16, 1, 1, nullptr));
  ICONINFO info{TRUE, 0, 0, mask.get(), color.get()};
  return CreateIconIndirect(&info);
}

// Turns the current-process pseudo-handle into a real handle with the same access, so each call
// adds one kernel handle. If DuplicateHandle fails, copy stays null and the test's ASSERT_NE
// reports it.
HANDLE MakeDuplicate() {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &copy, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  return copy;
}

// This is the only case that uses the parent. Each child is a small visible group box inside the
// window made before any count.
HANDLE MakeChildWindow(HWND parent) {
  return CreateWindowExW(0, L"Button", L"x", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, 20, 20,
                         parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// These wrappers drop the BOOL results so the functions fit LeakCase::release, which returns
// nothing.
void DeleteGdiObject(HANDLE object) { DeleteObject(object); }
void CloseKernelHandle(HANDLE handle) { CloseHandle(handle); }

// count is a pointer to a member, so the test reads the matching field of any ObjectCounts as
// during.*count.
struct LeakCase {
  const char* what;
  long ObjectCounts::*count;  // the count that must see it
  HANDLE (*make)(HWND parent);
  void (*release)(HANDLE object);
};

// The table has six GDI cases, three USER cases and three kernel cases. A memory DC needs
// DeleteDC, and windows, icons and menus each need their own destroy call.
const LeakCase kLeakCases[] = {
    {"brush", &ObjectCounts::gdi, [](HWND) -> HANDLE { return CreateSolidBrush(RGB(255, 0, 0)); },
     &DeleteGdiObject},
    {"underlined font", &ObjectCounts::gdi, [](HWND) { return MakeFont(); }, &DeleteGdiObject},
    {"pen", &ObjectCounts::gdi, [](HWND) -> HANDLE { return CreatePen(PS_SOLID, 1, 0); },
     &DeleteGdiObject},
    {"bitmap", &ObjectCounts::gdi,
     [](HWND) -> HANDLE { return CreateBitmap(8, 8, 1, 32, nullptr); }, &DeleteGdiObject},
    {"memory DC", &ObjectCounts::gdi, [](HWND) -> HANDLE { return CreateCompatibleDC(nullptr); },
     [](HANDLE dc) { DeleteDC(static_cast<HDC>(dc)); }},
    {"region", &ObjectCounts::gdi, [](HWND) -> HANDLE { return CreateRectRgn(0, 0, 5, 5); },
     &DeleteGdiObject},
    {"child window", &ObjectCounts::user, &MakeChildWindow,
     [](HANDLE window) { DestroyWindow(static_cast<HWND>(window)); }},
    {"icon", &ObjectCounts::user, [](HWND) { return MakeIcon(); },
     [](HANDLE icon) { DestroyIcon(static_cast<HICON>(icon)); }},
    {"menu", &ObjectCounts::user, [](HWND) -> HANDLE { return CreatePopupMenu(); },
     [](HANDLE menu) { DestroyMenu(static_cast<HMENU>(menu)); }},
    {"event", &ObjectCounts::kernel,
     [](HWND) -> HANDLE { return CreateEventW(nullptr, TRUE, FALSE, nullptr); },
     &CloseKernelHandle},
    {"process snapshot", &ObjectCounts::kernel,
     [](HWND) -> HANDLE { return CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0); },
     &CloseKernelHandle},
    {"duplicated handle", &ObjectCounts::kernel, [](HWND) { return MakeDuplicate(); },
     &CloseKernelHandle},
};

// What the system's own counters say, printed beside the probes' figures for comparison.
struct SystemCounters {
  // These are the raw figures the system reports. They are only printed, never checked.
  DWORD gdi = 0;
  DWORD user = 0;
  DWORD handles = 0;
};

SystemCounters ReadSystemCounters() {
  SystemCounters counters;
  counters.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  counters.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  // If GetProcessHandleCount fails, handles stays 0.
  GetProcessHandleCount(GetCurrentProcess(), &counters.handles);
  return counters;
}

TEST(ObjectCounts, SeeEveryDeliberateLeakAndFallBackWhenItIsFreed) {
  // Children go into a window of their own, made before any count, so that what the first
  // window of a thread brings with it is not taken for the leak.
  const ScopedWindow parent(CreateWindowExW(0, L"Button", L"parent", WS_POPUP, 0, 0, 100, 100,
                                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
  // A failed ASSERT ends the test here, before any case runs.
  ASSERT_TRUE(parent) << "no window can be made here";

  for (const LeakCase& leak : kLeakCases) {
    // The first count is taken again for each case, so every case is measured on its own and an
    // earlier case's leftovers do not add up.
    const ObjectCounts before = CountObjects();
    const SystemCounters systemBefore = ReadSystemCounters();
    std::vector<HANDLE> leaked;
    for (int i = 0; i < kLeaked; ++i) {
      const HANDLE object = leak.make(parent.get());
      // On a failure the test returns from this point, and the objects made so far in this case
      // are never released.
      ASSERT_NE(object, nullptr) << leak.what << " " << i;
      leaked.push_back(object);
    }
    const ObjectCounts during = CountObjects();
    const SystemCounters systemDuring = ReadSystemCounters();
    // Everything is released before the third count, which is compared with the first.
    for (const HANDLE object : leaked) {
      leak.release(object);
    }
    const ObjectCounts after = CountObjects();

    // At least, not exactly. For example, with before.gdi at 30, sixty-four brushes pass once
    // during.gdi is 94 or more.
    EXPECT_GE(during.*leak.count - before.*leak.count, kLeaked)
        << kLeaked << " of " << leak.what << ": " << before << " -> " << during;
    // All three counts must match, not only the case's own count.
    EXPECT_EQ(after, before) << leak.what << " freed again";
    std::cout << kLeaked << " x " << leak.what << ": probes " << before << " -> " << during
              << " -> " << after << "; GetGuiResources gdi " << systemBefore.gdi << " -> "
              << systemDuring.gdi << ", user " << systemBefore.user << " -> " << systemDuring.user
              << "; GetProcessHandleCount " << systemBefore.handles << " -> "
              << systemDuring.handles << "\n";
  }
}

}  // namespace
