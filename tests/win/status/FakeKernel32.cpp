// The fake kernel32 table: chosen process entries, switchable failures, and a record of calls.
#include "FakeKernel32.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// This is set only by the constructor and cleared by the destructor. The static table functions
// find the fake through it.
FakeKernel32* live = nullptr;

// Snapshot handles are small odd numbers, far from INVALID_HANDLE_VALUE and from null, so a
// handle the probe made up or kept after closing is told apart from one it was given.
constexpr std::uintptr_t kFirstSnapshot = 0x5a01;

// Index i maps to kFirstSnapshot + 2·i, so index 0 is 0x5a01 and index 1 is 0x5a03. The index is
// also the handle's slot in open_.
HANDLE SnapshotHandle(std::size_t index) {
  return reinterpret_cast<HANDLE>(kFirstSnapshot + 2 * index);
}

// FakeProcAddress answers only for this module value, which FakeModuleHandle returns.
HMODULE FakeKernel32Module() { return reinterpret_cast<HMODULE>(std::uintptr_t{0x7e570000}); }

}  // namespace

// A second fake made while one is live aborts the process.
FakeKernel32::FakeKernel32() {
  if (live != nullptr) {
    std::abort();  // two fakes at once would share the table's functions
  }
  live = this;
}

// After this, Live has no fake to return until a new FakeKernel32 is made.
FakeKernel32::~FakeKernel32() { live = nullptr; }

FakeKernel32& FakeKernel32::Live() { return *live; }

HANDLE FakeKernel32::FakeCurrentProcess() {
  return reinterpret_cast<HANDLE>(std::uintptr_t{0x9c05});
}

// Only the snapshot, Process32First and Process32Next entries can be switched off. The other five
// are always set.
Kernel32Api FakeKernel32::Api() const {
  Kernel32Api api{};
  api.createToolhelp32Snapshot = snapshotMissing ? nullptr : &FakeSnapshot;
  api.process32First = process32FirstMissing ? nullptr : &FakeFirst;
  api.process32Next = process32NextMissing ? nullptr : &FakeNext;
  api.closeHandle = &FakeClose;
  api.compareStringA = &FakeCompare;
  api.getModuleHandleA = &FakeModuleHandle;
  api.getProcAddress = &FakeProcAddress;
  api.getCurrentProcess = &FakeCurrentProcessCall;
  return api;
}

// Each name fills the start of a zero-filled field of sizeof szExeFile bytes. "a.exe", for
// example, becomes 5 bytes followed by zeros. A name longer than the field aborts.
void FakeKernel32::SetProcesses(const std::vector<std::string>& names) {
  processes_.clear();
  for (const std::string& name : names) {
    std::string field(sizeof(PROCESSENTRY32::szExeFile), '\0');
    if (name.size() > field.size()) {
      std::abort();  // a test that means a longer name has made a mistake
    }
    field.replace(0, name.size(), name);
    processes_.push_back(field);
  }
}

// Handles this fake never gave out, and snapshots already closed, both read as not open.
bool FakeKernel32::IsOpenSnapshot(HANDLE handle) const {
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (handle == SnapshotHandle(i)) {
      return open_[i];
    }
  }
  return false;
}

// Past the end of the list, the call fails with ERROR_NO_MORE_FILES, as a real walk ends.
// Otherwise it copies the whole padded field and sets a process id of cursor + 100, so the first
// entry gets 100 and the second 101.
BOOL FakeKernel32::ReadEntry(PROCESSENTRY32* entry) {
  if (cursor_ >= processes_.size()) {
    ::SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const std::string& field = processes_[cursor_];
  std::memcpy(entry->szExeFile, field.data(), field.size());
  entry->th32ProcessID = static_cast<DWORD>(cursor_) + 100;
  ++entriesRead;
  return TRUE;
}

// Flags and process id are recorded even when the call fails. A failing call returns the chosen
// value and opens nothing.
HANDLE WINAPI FakeKernel32::FakeSnapshot(DWORD flags, DWORD processId) {
  FakeKernel32& fake = Live();
  fake.snapshotFlags.push_back(flags);
  fake.snapshotProcessIds.push_back(processId);
  if (fake.snapshotFailsWith) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return *fake.snapshotFailsWith;
  }
  fake.open_.push_back(true);
  ++fake.snapshotsOpened;
  return SnapshotHandle(fake.open_.size() - 1);
}

// dwSize is recorded before any check. A bad handle is reported before process32FirstFails is
// looked at. An empty list fails through ReadEntry.
BOOL WINAPI FakeKernel32::FakeFirst(HANDLE snapshot, PROCESSENTRY32* entry) {
  FakeKernel32& fake = Live();
  ++fake.process32FirstCalls;
  fake.entrySizesAtFirst.push_back(entry->dwSize);
  if (!fake.IsOpenSnapshot(snapshot)) {
    ++fake.walksOnBadHandle;
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (fake.process32FirstFails) {
    ::SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  fake.cursor_ = 0;
  return fake.ReadEntry(entry);
}

// The cursor moves before the read, so after First returns entry 0, each Next returns the entry
// after it.
BOOL WINAPI FakeKernel32::FakeNext(HANDLE snapshot, PROCESSENTRY32* entry) {
  FakeKernel32& fake = Live();
  ++fake.process32NextCalls;
  if (!fake.IsOpenSnapshot(snapshot)) {
    ++fake.walksOnBadHandle;
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ++fake.cursor_;
  return fake.ReadEntry(entry);
}

// Only a snapshot that is still open can be closed. Closing the same handle a second time counts
// as foreign and fails.
BOOL WINAPI FakeKernel32::FakeClose(HANDLE handle) {
  FakeKernel32& fake = Live();
  for (std::size_t i = 0; i < fake.open_.size(); ++i) {
    if (handle == SnapshotHandle(i) && fake.open_[i]) {
      fake.open_[i] = false;
      ++fake.snapshotsClosed;
      return TRUE;
    }
  }
  ++fake.foreignCloses;
  ::SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

// Each call is recorded first. Then either the fixed compareResult is returned, or the real
// CompareStringA decides.
int WINAPI FakeKernel32::FakeCompare(LCID locale, DWORD flags, LPCSTR a, int aLength, LPCSTR b,
                                     int bLength) {
  FakeKernel32& fake = Live();
  // A negative length would mean "up to the zero byte": record what the call would read then.
  const auto bytes = [](LPCSTR s, int length) {
    return length < 0 ? std::string(s) : std::string(s, static_cast<std::size_t>(length));
  };
  fake.comparisons.push_back({locale, flags, bytes(a, aLength), aLength, bytes(b, bLength), bLength});
  if (fake.compareResult) {
    return *fake.compareResult;
  }
  return ::CompareStringA(locale, flags, a, aLength, b, bLength);
}

// A null module name is recorded as "(null)" rather than dereferenced.
HMODULE WINAPI FakeKernel32::FakeModuleHandle(LPCSTR moduleName) {
  FakeKernel32& fake = Live();
  fake.modulesAsked.emplace_back(moduleName != nullptr ? moduleName : "(null)");
  return fake.kernel32Missing ? nullptr : FakeKernel32Module();
}

// Every name asked for is recorded. Only IsWow64Process on the fake module gives a function;
// anything else returns null with ERROR_PROC_NOT_FOUND.
FARPROC WINAPI FakeKernel32::FakeProcAddress(HMODULE module, LPCSTR procName) {
  FakeKernel32& fake = Live();
  fake.procsAsked.emplace_back(procName);
  if (module != FakeKernel32Module() || fake.isWow64ProcessMissing ||
      std::strcmp(procName, "IsWow64Process") != 0) {
    ::SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // Through void(*)(), as the probe's own lookup does, to keep the cast warning-free.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&FakeIsWow64Process));
}

HANDLE WINAPI FakeKernel32::FakeCurrentProcessCall() {
  ++Live().currentProcessCalls;
  return FakeCurrentProcess();
}

// The handle is recorded so a test can check it got FakeCurrentProcess(). A failing call leaves
// *wow64 unwritten.
BOOL WINAPI FakeKernel32::FakeIsWow64Process(HANDLE process, PBOOL wow64) {
  FakeKernel32& fake = Live();
  ++fake.isWow64ProcessCalls;
  fake.isWow64ProcessHandles.push_back(process);
  if (fake.isWow64ProcessFails) {
    ::SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *wow64 = fake.wow64Flag;
  return TRUE;
}
