// The kernel32 entry points the two probes use, as a table so that tests can replace any of
// them. The real table resolves the functions older Windows may lack by name at run time.
#pragma once

#include <windows.h>
// tlhelp32.h needs the types of windows.h first.
#include <tlhelp32.h>

#include "win32/ProcAddress.h"

struct Kernel32Api {
  using CreateToolhelp32SnapshotFn = HANDLE(WINAPI*)(DWORD flags, DWORD processId);
  using Process32Fn = BOOL(WINAPI*)(HANDLE snapshot, PROCESSENTRY32* entry);
  using CloseHandleFn = BOOL(WINAPI*)(HANDLE handle);
  using CompareStringAFn = int(WINAPI*)(LCID locale, DWORD flags, LPCSTR a, int aLength,
                                        LPCSTR b, int bLength);
  using GetModuleHandleAFn = HMODULE(WINAPI*)(LPCSTR moduleName);
  using GetProcAddressFn = FARPROC(WINAPI*)(HMODULE module, LPCSTR procName);
  using GetCurrentProcessFn = HANDLE(WINAPI*)();
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE process, PBOOL wow64);

  // Looked up by name; null where this kernel32 lacks them.
  CreateToolhelp32SnapshotFn createToolhelp32Snapshot;
  Process32Fn process32First;
  Process32Fn process32Next;
  // Ordinary imports.
  CloseHandleFn closeHandle;
  CompareStringAFn compareStringA;
  GetModuleHandleAFn getModuleHandleA;
  GetProcAddressFn getProcAddress;
  GetCurrentProcessFn getCurrentProcess;
};

// The system's own functions. The snapshot functions are looked up anew on every call.
Kernel32Api SystemKernel32();

// GetProcAddress through the table, typed. Null when the module or the function is missing.
template <typename Fn>
Fn FindProc(const Kernel32Api& api, HMODULE module, const char* name) {
  if (module == nullptr) {
    return nullptr;
  }
  return FunctionCast<Fn>(api.getProcAddress(module, name));
}

