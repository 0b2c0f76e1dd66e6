// The real kernel32 table.
#include "Kernel32Api.h"

Kernel32Api SystemKernel32() {
  // Value-initialised, so every pointer not assigned below stays null.
  Kernel32Api api{};
  api.closeHandle = &::CloseHandle;
  api.compareStringA = &::CompareStringA;
  api.getModuleHandleA = &::GetModuleHandleA;
  api.getProcAddress = &::GetProcAddress;
  api.getCurrentProcess = &::GetCurrentProcess;

  // Resolved through the table by name, so a kernel32 lacking these exports leaves their entries
  // null.
  const HMODULE kernel32 = api.getModuleHandleA("kernel32");
  api.createToolhelp32Snapshot =
      FindProc<Kernel32Api::CreateToolhelp32SnapshotFn>(api, kernel32, "CreateToolhelp32Snapshot");
  api.process32First = FindProc<Kernel32Api::Process32Fn>(api, kernel32, "Process32First");
  api.process32Next = FindProc<Kernel32Api::Process32Fn>(api, kernel32, "Process32Next");
  return api;
}
