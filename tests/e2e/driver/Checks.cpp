// Prints each check as it is made, so a failing run's log tells which one and what was seen.
#include "Checks.h"

#include <windows.h>

#include <cstdio>

bool Checks::Expect(bool ok, const std::string& what, const std::string& seen) {
  if (ok) {
    std::printf("  ok   %s\n", what.c_str());
  } else {
    ++failures_;
    std::printf("  FAIL %s%s%s\n", what.c_str(), seen.empty() ? "" : " -- seen: ", seen.c_str());
  }
  std::fflush(stdout);
  return ok;
}

void Checks::Fail(const std::string& what) { Expect(false, what); }

void Checks::Note(const std::string& text) const {
  std::printf("  note %s\n", text.c_str());
  std::fflush(stdout);
}

