// Loading Windows' own DLLs from the system folder when they are first needed.
#include "SystemLibrary.h"

#include <array>

#include "ProcAddress.h"

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, which searches the system folder alone for the DLL and for
// everything it imports, came with Windows 8 and, for Windows 7, with the update KB2533623.
// That update is there when kernel32 exports AddDllDirectory, as Microsoft documents; without
// it LoadLibraryEx refuses the flag.
bool CanSearchSystem32Only() {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  return kernel32 != nullptr && GetProcAddress(kernel32, "AddDllDirectory") != nullptr;
}

}  // namespace

// Only a bare name is searched for; a full path is taken as it stands.
HMODULE SystemLibraryByFullPath(const wchar_t* fileName) {
  std::array<wchar_t, MAX_PATH> path{};
  const UINT folderLength = GetSystemDirectoryW(path.data(), MAX_PATH);
  if (folderLength == 0 || folderLength >= MAX_PATH) {
    return nullptr;
  }
  std::size_t length = folderLength;
  path[length++] = L'\\';
  for (const wchar_t* c = fileName; *c != L'\0'; ++c) {
    if (length + 1 >= path.size()) {
      return nullptr;
    }
    path[length++] = *c;
  }
  path[length] = L'\0';
  // The altered search order: what the DLL imports is looked for in its own folder first, not
  // in the program's.
  return LoadLibraryExW(path.data(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE SystemLibrary(const wchar_t* fileName) {
  // Loaded before, by us or by whatever else runs in the process: the same module, pinned so
  // that a FreeLibrary elsewhere cannot unload it under the function pointers we keep. Pinning
  // twice is pinning once, so nothing piles up at every call.
  HMODULE loaded = nullptr;
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, fileName, &loaded) != FALSE) {
    return loaded;
  }
  if (CanSearchSystem32Only()) {
    return LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  }
  return SystemLibraryByFullPath(fileName);
}

decltype(&::ShellExecuteA) ShellExecuteAtFirstUse() {
  decltype(&::ShellExecuteA) shellExecute = nullptr;
  FindFunction(shellExecute, SystemLibrary(L"shell32.dll"), "ShellExecuteA");
  return shellExecute;
}
