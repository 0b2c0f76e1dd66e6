// The running-process lookup: one walk over a fresh process snapshot.
#include "ProcessLookup.h"

#include "Kernel32Api.h"
#include "status/ProcessName.h"

namespace {

#if defined(_M_IX86) || defined(__i386__)
// The 32-bit record the product fills is the published 296-byte layout.
static_assert(sizeof(PROCESSENTRY32) == 296, "unexpected PROCESSENTRY32 layout");
#endif
static_assert(sizeof(PROCESSENTRY32::szExeFile) == kProcessNameBytes, "unexpected name field");

// Owns a snapshot handle that the system really gave us, and closes it through the table.
class ScopedSnapshot {
 public:
  ScopedSnapshot(HANDLE handle, Kernel32Api::CloseHandleFn closeHandle)
      : handle_(handle), closeHandle_(closeHandle) {}
  ~ScopedSnapshot() { closeHandle_(handle_); }
  ScopedSnapshot(const ScopedSnapshot&) = delete;
  ScopedSnapshot& operator=(const ScopedSnapshot&) = delete;

  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
  Kernel32Api::CloseHandleFn closeHandle_;
};

bool SameFileName(const Kernel32Api& api, std::string_view processName, std::string_view wanted) {
  return api.compareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, processName.data(),
                            static_cast<int>(processName.size()), wanted.data(),
                            static_cast<int>(wanted.size())) == CSTR_EQUAL;
}

}  // namespace

bool ProcessExists(std::string_view name, const Kernel32Api& api) {
  if (api.createToolhelp32Snapshot == nullptr) {
    return false;
  }
  const HANDLE handle = api.createToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // A failed call gave us nothing to close; closing INVALID_HANDLE_VALUE would only raise an
  // invalid-handle exception under a debugger.
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    return false;
  }
  const ScopedSnapshot snapshot(handle, api.closeHandle);

  // The size the system checks is that of the record this build was compiled with: 296 bytes
  // in the 32-bit product, larger in the 64-bit twin, whose Process32First rejects 296.
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  if (api.process32First == nullptr || !api.process32First(snapshot.get(), &entry)) {
    return false;
  }
  const std::string_view wanted = TrimWantedName(name);
  do {
    if (SameFileName(api, EntryFileName(entry.szExeFile), wanted)) {
      return true;
    }
  } while (api.process32Next != nullptr && api.process32Next(snapshot.get(), &entry));
  return false;
}

bool ProcessExists(std::string_view name) { return ProcessExists(name, SystemKernel32()); }
