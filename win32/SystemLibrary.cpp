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

// A file directly in the folder that the function names.
bool IsFileIn(const wchar_t* path, UINT(WINAPI* folderOf)(LPWSTR, UINT)) {
  std::array<wchar_t, MAX_PATH> folder{};
  const UINT length = folderOf(folder.data(), MAX_PATH);
  return length != 0 && length < MAX_PATH && IsFileInFolder(path, folder.data());
}

}  // namespace

bool IsSystemFolderModule(HMODULE module) {
  std::array<wchar_t, MAX_PATH> path{};
  const DWORD length = GetModuleFileNameW(module, path.data(), MAX_PATH);
  // A path cut short at MAX_PATH is no system DLL's.
  if (length == 0 || length >= MAX_PATH) {
    return false;
  }
#if defined(_WIN64)
  return IsFileIn(path.data(), &GetSystemDirectoryW);
#else
  return IsFileIn(path.data(), &GetSystemDirectoryW) ||
         IsFileIn(path.data(), &GetSystemWow64DirectoryW);
#endif
}

bool IsFileInFolder(const wchar_t* path, const wchar_t* folder) {
  int length = 0;
  for (; folder[length] != L'\0'; ++length) {
    if (path[length] == L'\0') {
      return false;
    }
  }
  if (CompareStringOrdinal(path, length, folder, length, TRUE) != CSTR_EQUAL ||
      path[length] != L'\\' || path[length + 1] == L'\0') {
    return false;
  }
  for (const wchar_t* c = path + length + 1; *c != L'\0'; ++c) {
    if (*c == L'\\') {
      return false;
    }
  }
  return true;
}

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
  // Loaded before, by us or by whatever else runs in the process, from the system folder: the
  // same module, pinned so that a FreeLibrary elsewhere cannot unload it under the function
  // pointers we keep. Pinning twice is pinning once, so nothing piles up at every call. The
  // reference taken to look at it holds it while we do.
  HMODULE loaded = nullptr;
  if (GetModuleHandleExW(0, fileName, &loaded) != FALSE) {
    HMODULE pinned = nullptr;
    const bool system =
        IsSystemFolderModule(loaded) &&
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                           reinterpret_cast<const wchar_t*>(loaded), &pinned) != FALSE;
    FreeLibrary(loaded);
    if (system) {
      return pinned;
    }
    // Another of that name, from elsewhere: a bare name would find that one again, the full
    // path finds the system folder's.
    return SystemLibraryByFullPath(fileName);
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
