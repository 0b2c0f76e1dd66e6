// The addresses the http handler was asked to open, as the recorder wrote them down.
#pragma once

#include <string>
#include <utility>
#include <vector>

// One address per start of the handler, from the files in the recorder's folder.
std::vector<std::string> ReadOpened(const std::wstring& folder);
void ForgetOpened(const std::wstring& folder);

// Waits for the addresses the handler records in one folder.
class OpenedWatch {
 public:
  explicit OpenedWatch(std::wstring folder) : folder_(std::move(folder)) {}
  // Waits until `count` addresses are recorded in all (or the time runs out), then as long
  // again as the slowest open seen so far took, so that an extra, unwanted one shows up too.
  std::vector<std::string> WaitFor(size_t count);
  // The count the last wait was for: what a step before had opened in all.
  size_t Expected() const { return expected_; }

 private:
  std::wstring folder_;
  size_t expected_ = 0;
  unsigned long slowest_ = 1500;  // milliseconds
};
