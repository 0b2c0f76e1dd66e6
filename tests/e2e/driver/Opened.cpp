// Reads the recorder's file: one opened address per line.
#include "Opened.h"

#include <windows.h>

#include <fstream>

#include "ProgramWindows.h"

std::vector<std::string> ReadOpened(const std::wstring& path) {
  std::vector<std::string> lines;
  std::ifstream in(path.c_str());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

void ForgetOpened(const std::wstring& path) { DeleteFileW(path.c_str()); }

std::vector<std::string> WaitForOpened(const std::wstring& path, size_t count) {
  WaitUntil([&] { return ReadOpened(path).size() >= count; }, count == 0 ? 0 : 10000);
  // The shell starts the handler asynchronously: give a second one time to show up.
  Sleep(1500);
  return ReadOpened(path);
}
