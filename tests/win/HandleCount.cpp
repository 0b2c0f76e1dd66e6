// Counting this process's handles through NtQuerySystemInformation's extended handle table.
#include "HandleCount.h"

#include <vector>

#include <windows.h>

namespace {

// The published layout of SystemExtendedHandleInformation (class 64), the same on Windows and
// Wine; winternl.h leaves it out.
constexpr ULONG kSystemExtendedHandleInformation = 64;
// The status NtQuerySystemInformation answers when the buffer is too small for the table.
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

// One entry for each open handle in the whole system. Of these fields, only processId is read.
struct HandleEntry {
  PVOID object;
  ULONG_PTR processId;
  ULONG_PTR handleValue;
  ULONG grantedAccess;
  USHORT creatorBackTraceIndex;
  USHORT objectTypeIndex;
  ULONG handleAttributes;
  ULONG reserved;
};

struct HandleTable {
  ULONG_PTR count;
  ULONG_PTR reserved;
  // Declared with one element, but the table holds count entries, which are read on into the
  // buffer past it.
  HandleEntry entries[1];
};

using NtQuerySystemInformationFn = LONG(WINAPI*)(ULONG infoClass, PVOID buffer, ULONG length,
                                                 PULONG returned);

}  // namespace

// Finds NtQuerySystemInformation in ntdll at run time, reads the whole system's extended handle
// table into a buffer grown until it fits, and counts the entries whose process id is this
// process's.
long HandlesInSystemTable() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll");
  if (ntdll == nullptr) {
    return -1;
  }
  const auto query = reinterpret_cast<NtQuerySystemInformationFn>(
      reinterpret_cast<void (*)()>(::GetProcAddress(ntdll, "NtQuerySystemInformation")));
  if (query == nullptr) {
    return -1;
  }
  // ULONG_PTR elements keep the table aligned for its pointer-sized fields.
  std::vector<ULONG_PTR> buffer(1 << 13);
  for (;;) {
    // At first this is 8192 elements: 65536 bytes where ULONG_PTR is 8 bytes.
    const auto bytes = static_cast<ULONG>(buffer.size()) * static_cast<ULONG>(sizeof(ULONG_PTR));
    ULONG returned = 0;
    const LONG status = query(kSystemExtendedHandleInformation, buffer.data(), bytes, &returned);
    // Doubles on a size mismatch while under 2^24 elements. A mismatch at that size, or any other
    // failing status, answers -1.
    if (status == kStatusInfoLengthMismatch && buffer.size() < (1u << 24)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) {
      return -1;
    }
    break;
  }
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  // Widened to ULONG_PTR to compare with each entry's processId.
  const ULONG_PTR self = ::GetCurrentProcessId();
  long count = 0;
  for (ULONG_PTR i = 0; i < table->count; ++i) {
    if (table->entries[i].processId == self) {
      ++count;
    }
  }
  return count;
}
