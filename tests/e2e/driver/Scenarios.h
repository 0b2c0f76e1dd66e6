// The scenarios the tier runs, one program start each (the error box one: one start, two looks).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Checks.h"
#include "Opened.h"
#include "Options.h"
#include "Session.h"

// layout, link, keys-ignored, close, agent, maximised, minimised, error-box, smoke, copy,
// screen-reader, keyboard, follow.
// False if the scenario name is unknown.
bool RunScenario(const Options& options, Checks& checks);

// The address the link must hand to the shell: all small letters.
std::string ExpectedAddress(int bits);

// Checks that `count` addresses are recorded in all, each the installer's, and says which were;
// hands back what was recorded.
std::vector<std::string> ExpectOpened(const Session& s, OpenedWatch& watch, const std::string& what,
                                      std::size_t count);
