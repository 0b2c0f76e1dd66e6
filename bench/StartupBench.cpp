// Start-up time and peak working set of the program against the floor, an empty window of the
// same frame: each is started in turn from here, in the same desktop, and timed from process
// creation until its window is on the screen as it finally looks (for the program: with the
// status text painted in its label).
//
// Usage: bench_startup <results.tsv> <runs> <samples.tsv | -> <kind>=<exe> <kind>=<exe>
// A kind is "program" (the form, timed until its label shows the status text) or "floor" (the
// empty window); the second is the one the first is held against. The samples file gets every
// run's figures, for looking into the spread.

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "PixelCompare.h"
#include "ui/Unit1Design.h"
#include "win32/ScopedWin.h"

namespace {

constexpr wchar_t kFloorClassName[] = L"PcscBenchFloor";
// Where the label sits in the form's client area, at the design's scale: the group box's place
// plus the label's place inside it.
constexpr RECT kDesignLabelInClient{8 + 8, 5 + 32, 8 + 8 + 297, 5 + 32 + 57};
constexpr DWORD kWindowTimeoutMs = 20000;
// A window counts as shown when this share of its pixels is as in its settled picture, and the
// label as painted when it holds this share of its settled ink.
constexpr double kShownShare = 0.98;
constexpr double kPaintedInkShare = 0.95;

struct Subject {
  const char* name;
  std::wstring exe;
  const wchar_t* className;
  const wchar_t* caption;
  bool hasLabel;
};

// How the subject's window looks once everything has been drawn.
struct SettledLook {
  RECT windowRect{};
  ScreenPixels picture;
  RECT labelInWindow{};
  int labelInk = 0;
};

struct Sample {
  double visibleMs = 0;  // process creation to the window visible
  double shownMs = 0;    // process creation to the window on the screen as settled
  double peakWorkingSetKiB = 0;
};

std::uint32_t ScreenColour(COLORREF colour) {
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// A started process; ended when it goes, if it still runs.
class Started {
 public:
  Started() = default;
  ~Started() { End(); }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  bool Start(const std::wstring& exe) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
      return false;
    }
    process_.reset(info.hProcess);
    thread_.reset(info.hThread);
    return true;
  }
  HANDLE Process() const { return process_.get(); }
  void End() {
    if (process_) {
      TerminateProcess(process_.get(), 0);
      WaitForSingleObject(process_.get(), 5000);
      process_.reset();
      thread_.reset();
    }
  }

 private:
  ScopedHandle process_;
  ScopedHandle thread_;
};

HWND VisibleWindow(const Subject& subject) {
  const HWND window = FindWindowW(subject.className, subject.caption);
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

RECT LabelInWindow(HWND window, const RECT& windowRect) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // The design scales with the window font; the client width tells by how much.
  const int width = client.right - client.left;
  const auto scaled = [width](LONG value) {
    return MulDiv(value, width, kForm1Design.clientWidth);
  };
  const LONG dx = origin.x - windowRect.left;
  const LONG dy = origin.y - windowRect.top;
  return RECT{dx + scaled(kDesignLabelInClient.left), dy + scaled(kDesignLabelInClient.top),
              dx + scaled(kDesignLabelInClient.right), dy + scaled(kDesignLabelInClient.bottom)};
}

std::uint32_t LabelBackground() { return ScreenColour(GetSysColor(COLOR_BTNFACE)); }

// Waits until the screen where the window was no longer shows it, so that the next run starts
// on the bare desktop.
void WaitUntilGone(const SettledLook& look) {
  const double start = NowMicroseconds();
  while (NowMicroseconds() - start < 3e6) {
    if (SameShare(CaptureScreen(look.windowRect), look.picture) < 0.5) {
      break;
    }
    Sleep(5);
  }
  Sleep(300);
}

std::optional<SettledLook> Settle(const Subject& subject, ResultFile& results) {
  Started started;
  if (!started.Start(subject.exe)) {
    results.Error(std::string("cannot start the ") + subject.name);
    return std::nullopt;
  }
  const double start = NowMicroseconds();
  HWND window = nullptr;
  while ((window = VisibleWindow(subject)) == nullptr) {
    if (NowMicroseconds() - start > kWindowTimeoutMs * 1e3) {
      results.Error(std::string("no window of the ") + subject.name + " appeared");
      return std::nullopt;
    }
    Sleep(10);
  }
  Sleep(2000);
  SettledLook look;
  GetWindowRect(window, &look.windowRect);
  look.picture = CaptureScreen(look.windowRect);
  if (subject.hasLabel) {
    look.labelInWindow = LabelInWindow(window, look.windowRect);
    look.labelInk = InkPixels(look.picture, look.labelInWindow, LabelBackground());
    if (look.labelInk < 50) {
      results.Error(std::string("the ") + subject.name + "'s label shows no text");
      return std::nullopt;
    }
  }
  started.End();
  WaitUntilGone(look);
  return look;
}

bool LooksSettled(const Subject& subject, const SettledLook& look) {
  const ScreenPixels now = CaptureScreen(look.windowRect);
  if (SameShare(now, look.picture) < kShownShare) {
    return false;
  }
  return !subject.hasLabel ||
         InkPixels(now, look.labelInWindow, LabelBackground()) >= look.labelInk * kPaintedInkShare;
}

std::optional<Sample> Measure(const Subject& subject, const SettledLook& look,
                              ResultFile& results) {
  Started started;
  const double start = NowMicroseconds();
  if (!started.Start(subject.exe)) {
    results.Error(std::string("cannot start the ") + subject.name);
    return std::nullopt;
  }
  Sample sample;
  bool visible = false;
  for (;;) {
    const double now = NowMicroseconds();
    if (now - start > kWindowTimeoutMs * 1e3) {
      results.Error(std::string("the ") + subject.name + "'s window never settled");
      return std::nullopt;
    }
    if (!visible && VisibleWindow(subject) != nullptr) {
      visible = true;
      sample.visibleMs = (NowMicroseconds() - start) / 1e3;
    }
    if (visible && LooksSettled(subject, look)) {
      sample.shownMs = (NowMicroseconds() - start) / 1e3;
      break;
    }
    Sleep(1);
  }
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(started.Process(), &counters, sizeof(counters))) {
    results.Error(std::string("no memory counters for the ") + subject.name);
    return std::nullopt;
  }
  sample.peakWorkingSetKiB = static_cast<double>(counters.PeakWorkingSetSize) / 1024.0;
  started.End();
  WaitUntilGone(look);
  return sample;
}

double Lowest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), value < 10 ? "%.2f" : "%.0f", value);
  return text;
}

std::string Spread(const std::vector<double>& values) {
  return Fixed(Lowest(values)) + ".." + Fixed(*std::max_element(values.begin(), values.end()));
}

std::optional<Subject> ParseSubject(const std::wstring& argument) {
  const std::size_t equals = argument.find(L'=');
  if (equals == std::wstring::npos) {
    return std::nullopt;
  }
  const std::wstring kind = argument.substr(0, equals);
  const std::wstring exe = argument.substr(equals + 1);
  if (kind == L"program") {
    return Subject{"program", exe, kForm1Design.className, kForm1Design.caption, true};
  }
  if (kind == L"floor") {
    return Subject{"floor", exe, kFloorClassName, kForm1Design.caption, false};
  }
  return std::nullopt;
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() != 5) {
    return 2;
  }
  ResultFile results(arguments[0]);
  const int runs = _wtoi(arguments[1].c_str());
  ResultFile samplesFile(arguments[2] == L"-" ? std::wstring(L"NUL") : arguments[2]);
  std::optional<Subject> parsed[2] = {ParseSubject(arguments[3]), ParseSubject(arguments[4])};
  if (!results.IsOpen() || runs < 1 || !parsed[0] || !parsed[1]) {
    return 2;
  }
  const Subject subjects[2] = {*parsed[0], *parsed[1]};

  // The settling runs also bring every DLL of both into the file cache before timing starts.
  std::optional<SettledLook> looks[2];
  for (int i = 0; i < 2; ++i) {
    looks[i] = Settle(subjects[i], results);
    if (!looks[i]) {
      return 1;
    }
  }

  std::vector<Sample> samples[2];
  for (int run = 0; run < runs; ++run) {
    for (int i = 0; i < 2; ++i) {
      const std::optional<Sample> sample = Measure(subjects[i], *looks[i], results);
      if (!sample) {
        return 1;
      }
      samples[i].push_back(*sample);
      samplesFile.Note(std::string(subjects[i].name) + " run " + std::to_string(run + 1) +
                       ": visible " + std::to_string(sample->visibleMs) + " ms, painted " +
                       std::to_string(sample->shownMs) + " ms, peak working set " +
                       std::to_string(static_cast<long>(sample->peakWorkingSetKiB)) + " KiB");
    }
  }

  std::vector<double> visible[2];
  std::vector<double> shown[2];
  std::vector<double> peak[2];
  for (int i = 0; i < 2; ++i) {
    for (const Sample& sample : samples[i]) {
      visible[i].push_back(sample.visibleMs);
      shown[i].push_back(sample.shownMs);
      peak[i].push_back(sample.peakWorkingSetKiB);
    }
  }
  results.Row("start-up to window painted (program: with its status text)", "ms",
              Median(shown[0]), Median(shown[1]), 1.05);
  results.Row("peak working set", "KiB", Median(peak[0]), Median(peak[1]), 1.10);
  // The quickest run of each is the one least disturbed by whatever else the machine did.
  results.Note("start-up, " + std::to_string(runs) + " alternating runs each: " +
               subjects[0].name + " " + Spread(shown[0]) + " ms, " + subjects[1].name + " " +
               Spread(shown[1]) + " ms (ratio of the quickest runs " +
               Fixed(Lowest(shown[0]) / Lowest(shown[1])) + "); window visible after (median) " +
               Fixed(Median(visible[0])) + " ms and " + Fixed(Median(visible[1])) + " ms");
  return 0;
}
