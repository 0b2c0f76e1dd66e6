// A child's environment with Wine's debug channels chosen.
#include "WineDebugEnvironment.h"

#include <windows.h>

#include <cwchar>
#include <string>

// Copies each NUL-terminated entry of this process's block except any WINEDEBUG, matched
// case-insensitively on its first 10 characters. It then appends WINEDEBUG=channels.
std::vector<wchar_t> EnvironmentWithWineDebug(const wchar_t* channels) {
  std::vector<wchar_t> block;
  const wchar_t* const strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    if (_wcsnicmp(entry, L"WINEDEBUG=", 10) != 0) {
      block.insert(block.end(), entry, entry + std::wcslen(entry) + 1);
    }
  }
  FreeEnvironmentStringsW(const_cast<wchar_t*>(strings));
  const std::wstring debug = std::wstring(L"WINEDEBUG=") + channels;
  block.insert(block.end(), debug.c_str(), debug.c_str() + debug.size() + 1);
  // The second NUL ends the block, after the last entry's own.
  block.push_back(L'\0');
  return block;
}
