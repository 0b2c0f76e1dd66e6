// The density of the monitor at a point, as the system answers it.
#include "Density.h"

#include "win32/ProcAddress.h"
#include "win32/ScopedWin.h"
#include "win32/SystemLibrary.h"

namespace {

// shcore's GetDpiForMonitor, Windows 8.1 and later; 0 is MDT_EFFECTIVE_DPI.
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;

}  // namespace

int DensityAt(POINT screenPoint) {
  GetDpiForMonitorFn getDpiForMonitor = nullptr;
  FindFunction(getDpiForMonitor, SystemLibrary(L"shcore.dll"), "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  if (getDpiForMonitor != nullptr &&
      SUCCEEDED(getDpiForMonitor(MonitorFromPoint(screenPoint, MONITOR_DEFAULTTOPRIMARY),
                                 kEffectiveDpi, &x, &y))) {
    return static_cast<int>(y);
  }
  // Windows 7 and 8: one density for every monitor, the system's.
  const WindowDc screen(nullptr);
  return GetDeviceCaps(screen.get(), LOGPIXELSY);
}
