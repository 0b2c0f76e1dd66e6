// The 64-bit Windows detection, by asking whether this process runs under WOW64.
#include "WindowsEdition.h"

#include "core/Error.h"

#include "Kernel32Api.h"

bool IsRunningUnderWow64(const Kernel32Api& api) {
  const auto isWow64Process = FindProc<Kernel32Api::IsWow64ProcessFn>(
      api, api.getModuleHandleA("kernel32"), "IsWow64Process");
  if (isWow64Process == nullptr) {
    return false;
  }
  BOOL wow64 = FALSE;
  if (!isWow64Process(api.getCurrentProcess(), &wow64)) {
    throw pcsc::Error("IsWindows64: bad process handle");
  }
  return wow64 != FALSE;
}

bool IsWindows64() {
#if defined(_WIN64)
  // No process runs under WOW64 here, but a 64-bit process only runs on 64-bit Windows.
  return true;
#else
  return IsRunningUnderWow64(SystemKernel32());
#endif
}
