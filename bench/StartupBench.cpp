// Start-up time and peak working set of the program against floors, programs that show the
// same window with less or nothing of the program's work: each is started in turn from here, in
// the same desktop, and timed from process creation until its window is on the screen as it
// finally looks (for the program and the fair floor: with the status text painted in the label).
//
// Usage: bench_startup <results.tsv> <runs> <samples.tsv | -> <name>=<exe>...
// The names say what each is and how to tell it is shown:
//   program, program-before  the form (class TForm1), timed until its label shows the status
//                            text; "program-before" is an older build of it, for comparison
//   fair                     the fair floor (FairFloor.cpp), timed until its text shows
//   bare, comctl6, shell32   the empty window and the one-ingredient floors (FloorWindow.cpp)
// "program", "fair" and "bare" must be there. The samples file gets every run's figures, for
// looking into the spread. Once each has settled, the modules it has loaded are listed in a
// note, shell32 first: the program loads it at the first click on a link, not at start-up.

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
constexpr wchar_t kFairFloorClassName[] = L"PcscBenchFairFloor";
// Where the label sits in the form's client area, at the design's scale: the group box's place
// plus the label's place inside it.
constexpr RECT kDesignLabelInClient{8 + 8, 5 + 32, 8 + 8 + 297, 5 + 32 + 57};
constexpr DWORD kWindowTimeoutMs = 20000;
// A window counts as shown when this share of its pixels is as in its settled picture, and the
// label as painted when it holds this share of its settled ink.
constexpr double kShownShare = 0.98;
constexpr double kPaintedInkShare = 0.95;

struct Subject {
  std::string name;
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
  std::vector<std::string> modules;  // loaded once settled, file names in small letters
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

// The file names of the modules the process has loaded, in small letters.
std::vector<std::string> LoadedModules(HANDLE process) {
  std::vector<HMODULE> modules(512);
  DWORD bytes = 0;
  if (!EnumProcessModulesEx(process, modules.data(),
                            static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &bytes,
                            LIST_MODULES_ALL)) {
    return {};
  }
  modules.resize(std::min<std::size_t>(modules.size(), bytes / sizeof(HMODULE)));
  std::vector<std::string> names;
  for (const HMODULE module : modules) {
    wchar_t name[MAX_PATH];
    const DWORD length = GetModuleBaseNameW(process, module, name, MAX_PATH);
    if (length > 0) {
      CharLowerBuffW(name, length);
      names.push_back(Utf8(std::wstring(name, length)));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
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
    results.Error("cannot start the " + subject.name);
    return std::nullopt;
  }
  const double start = NowMicroseconds();
  HWND window = nullptr;
  while ((window = VisibleWindow(subject)) == nullptr) {
    if (NowMicroseconds() - start > kWindowTimeoutMs * 1e3) {
      results.Error("no window of the " + subject.name + " appeared");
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
      results.Error("the " + subject.name + "'s label shows no text");
      return std::nullopt;
    }
  }
  look.modules = LoadedModules(started.Process());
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
    results.Error("cannot start the " + subject.name);
    return std::nullopt;
  }
  Sample sample;
  bool visible = false;
  for (;;) {
    const double now = NowMicroseconds();
    if (now - start > kWindowTimeoutMs * 1e3) {
      results.Error("the " + subject.name + "'s window never settled");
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
    results.Error("no memory counters for the " + subject.name);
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
  const std::string name = Utf8(argument.substr(0, equals));
  const std::wstring exe = argument.substr(equals + 1);
  if (name == "program" || name == "program-before") {
    return Subject{name, exe, kForm1Design.className, kForm1Design.caption, true};
  }
  if (name == "fair") {
    return Subject{name, exe, kFairFloorClassName, kForm1Design.caption, true};
  }
  if (name == "bare" || name == "comctl6" || name == "shell32") {
    return Subject{name, exe, kFloorClassName, kForm1Design.caption, false};
  }
  return std::nullopt;
}

// What each subject is called in the table.
std::string Title(const std::string& name) {
  if (name == "program" || name == "program-before") {
    return name == "program" ? "program" : "program before";
  }
  return name == "fair" ? "fair floor" : name == "bare" ? "bare floor" : name + " floor";
}

struct Figures {
  std::vector<double> visible;
  std::vector<double> shown;
  std::vector<double> peak;
};

std::string Joined(const std::vector<std::string>& names, const char* separator) {
  std::string joined;
  for (const std::string& name : names) {
    joined += (joined.empty() ? "" : separator) + name;
  }
  return joined;
}

}  // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  const std::vector<std::wstring> arguments = Arguments();
  if (arguments.size() < 6) {
    return 2;
  }
  ResultFile results(arguments[0]);
  const int runs = _wtoi(arguments[1].c_str());
  ResultFile samplesFile(arguments[2] == L"-" ? std::wstring(L"NUL") : arguments[2]);
  std::vector<Subject> subjects;
  for (std::size_t i = 3; i < arguments.size(); ++i) {
    const std::optional<Subject> subject = ParseSubject(arguments[i]);
    if (!subject) {
      return 2;
    }
    subjects.push_back(*subject);
  }
  const auto indexOf = [&subjects](const char* name) {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      if (subjects[i].name == name) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  const int program = indexOf("program");
  const int fair = indexOf("fair");
  const int bare = indexOf("bare");
  if (!results.IsOpen() || runs < 1 || program < 0 || fair < 0 || bare < 0) {
    return 2;
  }

  // The settling runs also bring every DLL of each into the file cache before timing starts.
  std::vector<SettledLook> looks;
  for (const Subject& subject : subjects) {
    std::optional<SettledLook> look = Settle(subject, results);
    if (!look) {
      return 1;
    }
    looks.push_back(std::move(*look));
  }

  std::vector<Figures> figures(subjects.size());
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      const std::optional<Sample> sample = Measure(subjects[i], looks[i], results);
      if (!sample) {
        return 1;
      }
      figures[i].visible.push_back(sample->visibleMs);
      figures[i].shown.push_back(sample->shownMs);
      figures[i].peak.push_back(sample->peakWorkingSetKiB);
      samplesFile.Note(subjects[i].name + " run " + std::to_string(run + 1) + ": visible " +
                       std::to_string(sample->visibleMs) + " ms, painted " +
                       std::to_string(sample->shownMs) + " ms, peak working set " +
                       std::to_string(static_cast<long>(sample->peakWorkingSetKiB)) + " KiB");
    }
  }

  const auto of = [&figures](int i) -> const Figures& {
    return figures[static_cast<std::size_t>(i)];
  };
  const auto shown = [&of](int i) { return Median(of(i).shown); };
  const auto peak = [&of](int i) { return Median(of(i).peak); };
  const std::string startup = "start-up to window painted";
  const std::string memory = "peak working set";
  // The program against the least program that shows its window, and against an empty one.
  results.Row(startup + ", program / fair floor", "ms", shown(program), shown(fair), 1.05);
  results.Row(memory + ", program / fair floor", "KiB", peak(program), peak(fair), 1.05);
  results.Row(startup + ", program / bare floor", "ms", shown(program), shown(bare), 0);
  results.Row(memory + ", program / bare floor", "KiB", peak(program), peak(bare), 0);
  // What each ingredient costs on its own, above the empty window.
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    const int index = static_cast<int>(i);
    if (index == program || index == bare) {
      continue;
    }
    const int against = subjects[i].name == "program-before" ? program : bare;
    const std::string title =
        Title(subjects[i].name) + " / " + Title(subjects[static_cast<std::size_t>(against)].name);
    results.Row(startup + ", " + title, "ms", shown(index), shown(against), 0);
    results.Row(memory + ", " + title, "KiB", peak(index), peak(against), 0);
  }

  // The quickest run of each is the one least disturbed by whatever else the machine did.
  std::string spread = "start-up, " + std::to_string(runs) +
                       " alternating runs each, quickest..slowest (window visible after, median):";
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    spread += " " + Title(subjects[i].name) + " " + Spread(figures[i].shown) + " ms (" +
              Fixed(Median(figures[i].visible)) + " ms);";
  }
  results.Note(spread);
  // Runs of one round follow each other, so what disturbed one disturbed its neighbours too:
  // the ratio within each round shakes less than the ratio of the medians.
  std::vector<double> roundRatios;
  for (int run = 0; run < runs; ++run) {
    roundRatios.push_back(of(program).shown[static_cast<std::size_t>(run)] /
                          of(fair).shown[static_cast<std::size_t>(run)]);
  }
  results.Note("start-up, program / fair floor: median of the rounds' ratios " +
               Fixed(Median(roundRatios)) + ", ratio of the quickest runs " +
               Fixed(Lowest(of(program).shown) / Lowest(of(fair).shown)));
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    const std::vector<std::string>& modules = looks[i].modules;
    const bool shell32 = std::find(modules.begin(), modules.end(), "shell32.dll") != modules.end();
    results.Note(Title(subjects[i].name) + " once painted: shell32 " +
                 (shell32 ? "loaded" : "not loaded") + ", " + std::to_string(modules.size()) +
                 " modules: " + Joined(modules, " "));
  }
  return 0;
}
