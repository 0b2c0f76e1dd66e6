// Reads the recorder's folder: one file, holding one address, per start of the handler.
#include "Opened.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "ProgramWindows.h"

namespace {

std::vector<std::wstring> RecordFiles(const std::wstring& folder) {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"\\opened-*.txt").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return files;
  }
  do {
    files.push_back(folder + L"\\" + found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return files;
}

}  // namespace

std::vector<std::string> ReadOpened(const std::wstring& folder) {
  std::vector<std::string> addresses;
  for (const std::wstring& file : RecordFiles(folder)) {
    std::ifstream in(file.c_str(), std::ios::binary);
    addresses.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return addresses;
}

void ForgetOpened(const std::wstring& folder) {
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const std::wstring& file : RecordFiles(folder)) {
    DeleteFileW(file.c_str());
  }
}

std::vector<std::string> OpenedWatch::WaitFor(size_t count) {
  expected_ = count;
  const ULONGLONG start = GetTickCount64();
  const size_t before = ReadOpened(folder_).size();
  // The handler is a new process, which a loaded machine starts slowly.
  const bool reached = WaitUntil([&] { return ReadOpened(folder_).size() >= count; },
                                 count <= before ? 0 : kLoadedMachineWait);
  // The shell starts the handler asynchronously, and under emulation slowly: an unwanted open
  // may take as long to show up as the slowest wanted one did.
  if (reached && count > before) {
    slowest_ = std::max(slowest_, static_cast<unsigned long>(GetTickCount64() - start));
  }
  Sleep(slowest_);
  return ReadOpened(folder_);
}
