// Command line of the driver: a scenario name and --key value pairs.
#include "Options.h"

#include <cstdio>
#include <cwchar>

#include "Checks.h"

// Returns false on every bad command line, after printing why, so the caller can stop. Fields set
// before a later error stay set.
bool ParseOptions(int argc, wchar_t** argv, Options& options) {
  if (argc < 2) {
    std::printf("usage: e2e_driver <scenario> --program <exe> [--key value ...]\n");
    return false;
  }
  options.scenario = Utf8(argv[1]);
  // Arguments after the scenario are read two at a time. The loop stops when no value is left for
  // a key. With argc 5, the pair at 2 and 3 is read, and the key at 4 is left for the check after
  // the loop.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::wstring key = argv[i];
    const std::wstring value = argv[i + 1];
    if (key == L"--program") {
      options.program = value;
    } else if (key == L"--shots") {
      options.shotDir = value;
    } else if (key == L"--name") {
      options.name = value;
    } else if (key == L"--opened") {
      options.opened = value;
    } else if (key == L"--trace") {
      options.trace = value;
    } else if (key == L"--agent") {
      options.agent = value;
    } else if (key == L"--save-label") {
      options.saveLabel = value;
    } else if (key == L"--compare-label") {
      options.compareLabel = value;
    } else if (key == L"--close-by") {
      options.closeBy = value;
    } else if (key == L"--bits") {
      // wcstol with no end pointer turns text that is not a number into 0 and ignores anything
      // after the digits, so "96x" reads as 96.
      options.bits = std::wcstol(value.c_str(), nullptr, 10);
    } else if (key == L"--process-bits") {
      options.processBits = std::wcstol(value.c_str(), nullptr, 10);
    } else if (key == L"--dpi") {
      options.dpi = std::wcstol(value.c_str(), nullptr, 10);
    } else if (key == L"--code-page") {
      options.codePage = std::wcstol(value.c_str(), nullptr, 10);
    } else {
      std::printf("unknown option %s\n", Utf8(key).c_str());
      return false;
    }
  }
  // An odd count after the scenario means the last key had no value. For argc 5, (5 - 2) % 2 is 1,
  // and argv[4] is named.
  if ((argc - 2) % 2 != 0) {
    std::printf("option %s has no value\n", Utf8(argv[argc - 1]).c_str());
    return false;
  }
  // Every other option may be left out and keeps its default from Options.
  if (options.program.empty()) {
    std::printf("--program is required\n");
    return false;
  }
  return true;
}
