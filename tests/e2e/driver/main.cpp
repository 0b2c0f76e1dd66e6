// The end-to-end driver: starts the program inside the Wine desktop and checks one scenario.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "Checks.h"
#include "Options.h"
#include "Scenarios.h"

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  Options options;
  const bool parsed = argv != nullptr && ParseOptions(argc, argv, options);
  LocalFree(argv);
  if (!parsed) {
    return 2;
  }
  Checks checks;
  RunScenario(options, checks);
  std::printf("%s: %d check(s) failed\n", options.scenario.c_str(), checks.Failures());
  return checks.Failed() ? 1 : 0;
}
