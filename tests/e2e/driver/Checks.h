// The driver's record of what it checked: one line per check, and whether any failed.
#pragma once

#include <string>

#include "Utf8.h"

class Checks {
 public:
  // Records one check; `seen` is printed only when it failed, next to `what`.
  bool Expect(bool ok, const std::string& what, const std::string& seen = {});
  // A failure that stops the scenario (a window that never came, say).
  void Fail(const std::string& what);
  void Note(const std::string& text) const;
  bool Failed() const { return failures_ > 0; }
  int Failures() const { return failures_; }

 private:
  int failures_ = 0;
};

