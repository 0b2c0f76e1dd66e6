// Milliseconds since this process was created, noted at named points and written as one line
// of the results file named on the command line: the profiling builds' clock.
#pragma once

#include <string>
#include <vector>

class PhaseClock {
 public:
  PhaseClock();
  void Note(const char* phase);
  // Appends "<who> phases, ms after process creation: ..." and the extra text to the file.
  void Write(const std::string& who, const std::string& extra = std::string()) const;

 private:
  struct Stamp {
    std::string phase;
    double atMs;
  };
  double createdUs_ = 0;
  std::vector<Stamp> stamps_;
};
