// Reads another process's modules and free address space, for the driver's account of where
// an open was lost.
#include "ProgramMemory.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "win32/ScopedWin.h"

namespace {

bool SameFileName(const std::wstring& path, const std::wstring& fileName) {
  const size_t slash = path.find_last_of(L"\\/");
  const std::wstring base = slash == std::wstring::npos ? path : path.substr(slash + 1);
  return CompareStringOrdinal(base.c_str(), static_cast<int>(base.size()), fileName.c_str(),
                              static_cast<int>(fileName.size()), TRUE) == CSTR_EQUAL;
}

// The documented way: the process's module list, 32-bit modules included.
bool FromModuleList(HANDLE process, const std::wstring& fileName, ModuleLookup& lookup) {
  std::vector<HMODULE> modules(1024);
  const DWORD bytes = static_cast<DWORD>(modules.size()) * DWORD{sizeof(HMODULE)};
  DWORD needed = 0;
  if (!EnumProcessModulesEx(process, modules.data(), bytes, &needed, LIST_MODULES_ALL)) {
    lookup.how = "EnumProcessModulesEx fails (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  modules.resize(std::min<size_t>(modules.size(), needed / sizeof(HMODULE)));
  for (HMODULE module : modules) {
    wchar_t name[MAX_PATH] = {};
    if (GetModuleBaseNameW(process, module, name, MAX_PATH) != 0 && SameFileName(name, fileName)) {
      lookup.loaded = true;
    }
  }
  lookup.answered = true;
  lookup.how = "from the module list (EnumProcessModulesEx)";
  return true;
}

// Wine 8 reads no module list of a WOW64 process from a 64-bit one (EnumProcessModulesEx and
// a TH32CS_SNAPMODULE32 snapshot both fail), but it names the file behind each image mapping.
void FromImageMappings(HANDLE process, const std::wstring& fileName, ModuleLookup& lookup) {
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr;
       VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.Type != MEM_IMAGE || region.AllocationBase != region.BaseAddress) {
      continue;
    }
    wchar_t path[MAX_PATH * 2] = {};
    if (GetMappedFileNameW(process, region.BaseAddress, path, MAX_PATH * 2) != 0) {
      lookup.answered = true;
      lookup.loaded = lookup.loaded || SameFileName(path, fileName);
    }
  }
  lookup.how += lookup.answered ? "; found from the image mappings (GetMappedFileNameW)"
                                : "; no image mapping is named either";
}

}  // namespace

ModuleLookup FindModule(HANDLE process, const std::wstring& fileName) {
  ModuleLookup lookup;
  if (!FromModuleList(process, fileName, lookup)) {
    FromImageMappings(process, fileName, lookup);
  }
  return lookup;
}

bool ReservationFits(HANDLE process, size_t bytes) {
  void* reserved = VirtualAllocEx(process, nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
  if (reserved == nullptr) {
    return false;
  }
  VirtualFreeEx(process, reserved, 0, MEM_RELEASE);
  return true;
}

size_t LargestReservation(HANDLE process) {
  constexpr size_t kMegabyte = 1 << 20;
  // A 32-bit process's user space is under 4 GB; the search stops there for a 64-bit one, and
  // the bound fits a 32-bit size_t.
  size_t fits = 0;
  size_t fails = size_t{4095} * kMegabyte;
  while (fails - fits > kMegabyte) {
    const size_t middle = (fits + (fails - fits) / 2) / kMegabyte * kMegabyte;
    (ReservationFits(process, middle) ? fits : fails) = middle;
  }
  return fits;
}

size_t SystemImageSize(const std::wstring& fileName, int bits) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = bits == 32 ? GetSystemWow64DirectoryW(folder, MAX_PATH)
                                 : GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return 0;
  }
  const std::wstring path = std::wstring(folder, length) + L"\\" + fileName;
  const ScopedHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  std::vector<unsigned char> head(4096);
  DWORD read = 0;
  if (!file ||
      !ReadFile(file.get(), head.data(), static_cast<DWORD>(head.size()), &read, nullptr)) {
    return 0;
  }
  IMAGE_DOS_HEADER dos{};
  if (read < sizeof dos) {
    return 0;
  }
  memcpy(&dos, head.data(), sizeof dos);
  // SizeOfImage has the same place in the 32-bit and the 64-bit optional header.
  IMAGE_NT_HEADERS32 nt{};
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 ||
      static_cast<size_t>(dos.e_lfanew) + sizeof nt > read) {
    return 0;
  }
  memcpy(&nt, head.data() + dos.e_lfanew, sizeof nt);
  return nt.Signature == IMAGE_NT_SIGNATURE ? nt.OptionalHeader.SizeOfImage : 0;
}

std::string Megabytes(size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
  return text;
}
