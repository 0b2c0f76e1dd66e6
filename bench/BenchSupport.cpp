// The clock, medians, the command line and the result rows of the benchmark programs.
#include "BenchSupport.h"

#include <shellapi.h>

#include <algorithm>

double NowMicroseconds() {
  LARGE_INTEGER frequency{};
  LARGE_INTEGER now{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) {
    return values[middle];
  }
  return (values[middle - 1] + values[middle]) / 2.0;
}

std::vector<std::wstring> Arguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> result;
  if (arguments == nullptr) {
    return result;
  }
  for (int i = 1; i < count; ++i) {
    result.emplace_back(arguments[i]);
  }
  LocalFree(arguments);
  return result;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) {
    return std::string();
  }
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr,
                                         nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

ResultFile::ResultFile(const std::wstring& path) : file_(_wfopen(path.c_str(), L"ab")) {}

ResultFile::~ResultFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

void ResultFile::Row(const std::string& measure, const std::string& unit, double program) {
  if (file_ != nullptr) {
    std::fprintf(file_, "%s\t%s\t%.1f\t-\t-\t-\n", measure.c_str(), unit.c_str(), program);
    std::fflush(file_);
  }
}

void ResultFile::Row(const std::string& measure, const std::string& unit, double program,
                     double floor, double target) {
  if (file_ != nullptr) {
    const double ratio = floor > 0.0 ? program / floor : 0.0;
    char goal[32] = "-";
    if (target > 0.0) {
      std::snprintf(goal, sizeof(goal), "<= %.2f", target);
    }
    std::fprintf(file_, "%s\t%s\t%.1f\t%.1f\t%.3f\t%s\n", measure.c_str(), unit.c_str(),
                 program, floor, ratio, goal);
    std::fflush(file_);
  }
}

void ResultFile::Note(const std::string& text) {
  if (file_ != nullptr) {
    std::fprintf(file_, "# %s\n", text.c_str());
    std::fflush(file_);
  }
}

void ResultFile::Error(const std::string& text) {
  if (file_ != nullptr) {
    std::fprintf(file_, "error\t%s\n", text.c_str());
    std::fflush(file_);
  }
}
