// A kernel32 table for the probes' tests: each function can be missing or failing, the process
// list is chosen by the test, and every call is counted and recorded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "status/win/Kernel32Api.h"

// One CompareStringA call as the probe made it.
struct CompareCall {
  LCID locale;
  DWORD flags;
  std::string first;  // exactly the bytes passed, as many as the length said
  int firstLength;
  std::string second;
  int secondLength;
};

// The functions in the table cannot capture, so they reach the one live FakeKernel32 through
// a pointer that its constructor sets and its destructor clears; only one may live at a time.
class FakeKernel32 {
 public:
  FakeKernel32();
  ~FakeKernel32();
  FakeKernel32(const FakeKernel32&) = delete;
  FakeKernel32& operator=(const FakeKernel32&) = delete;

  // The table the probes are given; a function set missing below is null in it.
  Kernel32Api Api() const;

  // Process entries: each name is copied into the 260-byte field, padded with zero bytes.
  // A 260-byte name fills the field with no zero byte at all.
  void SetProcesses(const std::vector<std::string>& names);

  // --- What the fake does ---
  bool snapshotMissing = false;
  // What a failing CreateToolhelp32Snapshot returns: INVALID_HANDLE_VALUE or null.
  std::optional<HANDLE> snapshotFailsWith;
  bool process32FirstMissing = false;
  bool process32FirstFails = false;  // FALSE even when there are entries
  bool process32NextMissing = false;
  // When set, CompareStringA returns this instead of comparing (0 is a failed call).
  std::optional<int> compareResult;
  bool kernel32Missing = false;  // GetModuleHandleA returns null
  bool isWow64ProcessMissing = false;
  bool isWow64ProcessFails = false;
  BOOL wow64Flag = FALSE;

  // --- What the probes did ---
  int snapshotsOpened = 0;
  int snapshotsClosed = 0;
  // CloseHandle on something this fake never handed out, or on a snapshot already closed.
  int foreignCloses = 0;
  // Process32First/Next called with a handle that is not an open snapshot of this fake.
  int walksOnBadHandle = 0;
  std::vector<DWORD> snapshotFlags;
  std::vector<DWORD> snapshotProcessIds;
  std::vector<DWORD> entrySizesAtFirst;  // dwSize as Process32First received it
  int process32FirstCalls = 0;
  int process32NextCalls = 0;
  int entriesRead = 0;  // successful Process32First/Next calls
  std::vector<CompareCall> comparisons;
  std::vector<std::string> modulesAsked;  // GetModuleHandleA names
  std::vector<std::string> procsAsked;    // GetProcAddress names
  int currentProcessCalls = 0;
  int isWow64ProcessCalls = 0;
  std::vector<HANDLE> isWow64ProcessHandles;

  // The pseudo-handle the fake GetCurrentProcess returns, distinct from the real one.
  static HANDLE FakeCurrentProcess();

 private:
  static FakeKernel32& Live();

  static HANDLE WINAPI FakeSnapshot(DWORD flags, DWORD processId);
  static BOOL WINAPI FakeFirst(HANDLE snapshot, PROCESSENTRY32* entry);
  static BOOL WINAPI FakeNext(HANDLE snapshot, PROCESSENTRY32* entry);
  static BOOL WINAPI FakeClose(HANDLE handle);
  static int WINAPI FakeCompare(LCID locale, DWORD flags, LPCSTR a, int aLength, LPCSTR b,
                                int bLength);
  static HMODULE WINAPI FakeModuleHandle(LPCSTR moduleName);
  static FARPROC WINAPI FakeProcAddress(HMODULE module, LPCSTR procName);
  static HANDLE WINAPI FakeCurrentProcessCall();
  static BOOL WINAPI FakeIsWow64Process(HANDLE process, PBOOL wow64);

  bool IsOpenSnapshot(HANDLE handle) const;
  BOOL ReadEntry(PROCESSENTRY32* entry);

  std::vector<std::string> processes_;  // each exactly 260 bytes
  std::vector<bool> open_;              // per snapshot handed out: still open?
  std::size_t cursor_ = 0;
};
