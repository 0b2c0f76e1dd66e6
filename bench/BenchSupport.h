// What every benchmark program shares: the clock, medians, its arguments and its result rows.
#pragma once

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Utf8.h"

// Microseconds on the performance counter since an arbitrary origin.
double NowMicroseconds();

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

// The program's arguments after its own name, as given on the command line.
std::vector<std::wstring> Arguments();

// Starts `exe` (its command line: the quoted path, then `arguments`) and waits up to
// `timeoutMs` for it to end. Its exit code, or nothing when it could not be started or did not
// end in time, in which case it is ended.
std::optional<DWORD> RunToTheEnd(const std::wstring& exe, const std::wstring& arguments,
                                 DWORD timeoutMs);

// The rows of the table, tab-separated and UTF-8, appended to a file that ./bench.sh prints:
//   measure, unit, figure, floor, ratio, target
// A row without a floor has "-" in the last three columns; one whose floor is 0, "-" as its
// ratio; one without a target (0), "-" in the last.
class ResultFile {
 public:
  explicit ResultFile(const std::wstring& path);
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  void Row(const std::string& measure, const std::string& unit, double program);
  void Row(const std::string& measure, const std::string& unit, double program, double floor,
           double target);
  // A line starting with "#", which ./bench.sh shows under the table.
  void Note(const std::string& text);
  // A line starting with "error", which makes ./bench.sh report that it could not measure.
  void Error(const std::string& text);

 private:
  std::FILE* file_ = nullptr;
};
