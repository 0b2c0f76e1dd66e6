// The clock, medians, the command line and the result rows of the benchmark programs.
#include "BenchSupport.h"

#include "win32/ScopedWin.h"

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

// Split by the rules the C runtime and CommandLineToArgvW follow, here rather than through
// shell32: the profiling builds must not load it, since the program no longer does at start-up.
// Blanks separate arguments outside quotes; 2n backslashes before a quote give n and the quote
// opens or closes, 2n+1 give n and a literal quote; other backslashes are literal. The first
// argument, the program's own name, ends at its closing quote or first blank.
std::vector<std::wstring> Arguments() {
  const wchar_t* c = GetCommandLineW();
  if (*c == L'"') {
    for (++c; *c != L'\0' && *c != L'"'; ++c) {
    }
    if (*c == L'"') {
      ++c;
    }
  } else {
    for (; *c != L'\0' && *c != L' ' && *c != L'\t'; ++c) {
    }
  }
  std::vector<std::wstring> result;
  for (;;) {
    while (*c == L' ' || *c == L'\t') {
      ++c;
    }
    if (*c == L'\0') {
      return result;
    }
    std::wstring argument;
    bool quoted = false;
    for (;;) {
      std::size_t backslashes = 0;
      for (; *c == L'\\'; ++c) {
        ++backslashes;
      }
      if (*c == L'"') {
        argument.append(backslashes / 2, L'\\');
        if (backslashes % 2 == 1) {
          argument += L'"';
        } else if (quoted && c[1] == L'"') {
          // "" inside quotes is a literal quote, as the C runtime reads it.
          argument += L'"';
          ++c;
        } else {
          quoted = !quoted;
        }
        ++c;
        continue;
      }
      argument.append(backslashes, L'\\');
      if (*c == L'\0' || (!quoted && (*c == L' ' || *c == L'\t'))) {
        break;
      }
      argument += *c++;
    }
    result.push_back(argument);
  }
}

std::optional<DWORD> RunToTheEnd(const std::wstring& exe, const std::wstring& arguments,
                                 DWORD timeoutMs) {
  std::wstring commandLine = L"\"" + exe + L"\"";
  if (!arguments.empty()) {
    commandLine += L" " + arguments;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info)) {
    return std::nullopt;
  }
  const ScopedHandle process(info.hProcess);
  const ScopedHandle thread(info.hThread);
  if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 1);
    return std::nullopt;
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(process.get(), &code)) {
    return std::nullopt;
  }
  return code;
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
    // A floor of nothing (walks the floor never makes) has no ratio to it.
    char ratio[32] = "-";
    if (floor > 0.0) {
      std::snprintf(ratio, sizeof(ratio), "%.3f", program / floor);
    }
    char goal[32] = "-";
    if (target > 0.0) {
      std::snprintf(goal, sizeof(goal), "<= %.2f", target);
    }
    std::fprintf(file_, "%s\t%s\t%.1f\t%.1f\t%s\t%s\n", measure.c_str(), unit.c_str(),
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
