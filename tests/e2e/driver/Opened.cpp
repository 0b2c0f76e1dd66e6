// Reads the recorder's folder: one file, holding one address, per start of the handler.
#include "Opened.h"

#include <windows.h>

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

std::vector<std::string> WaitForOpened(const std::wstring& folder, size_t count) {
  WaitUntil([&] { return ReadOpened(folder).size() >= count; }, count == 0 ? 0 : 10000);
  // The shell starts the handler asynchronously: give a second one time to show up.
  Sleep(1500);
  return ReadOpened(folder);
}
