// What one run of the driver is told by the tier's script.
#pragma once

#include <windows.h>

#include <string>

struct Options {
  std::string scenario;       // what to check (see Scenarios.h)
  std::wstring program;       // the exe under test
  std::wstring shotDir;       // where the screenshot of the scenario goes
  std::wstring name;          // the scenario's name in the tier, for the screenshot's file name
  std::wstring opened;        // the folder where the http handler records what it opened
  std::wstring trace;         // the driver's log, where Wine's trace of the program lands, for
                              // the scenarios that count its walks of the process list
  std::wstring agent;         // an exe under the agent's name, for "agent" and "minimised"
  std::wstring saveLabel;     // write the label's pixels here ...
  std::wstring compareLabel;  // ... or compare them with those written before
  std::wstring closeBy;       // for "close": esc, enter, space, altf4, closebox, button; esc and
                              // altf4 also as esc-from-link, altf4-from-link
  int bits = 64;              // which installer the link must open
  int processBits = 0;        // 32 or 64: what the program's process must be; 0 for either
  int dpi = 96;               // the density the prefix was set to
  int codePage = 0;           // the ANSI code page the run must have, 0 for any
};

// Parses "--key value" pairs after the scenario name; false (with a message) on a bad one.
bool ParseOptions(int argc, wchar_t** argv, Options& options);
