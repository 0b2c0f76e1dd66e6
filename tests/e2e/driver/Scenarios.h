// The scenarios the tier runs, one program start each (the error box one: one start, two looks).
#pragma once

#include <string>

#include "Checks.h"
#include "Options.h"

// layout, link, keys-ignored, close, agent, maximised, minimised, error-box, smoke, copy,
// screen-reader, keyboard, follow.
// False if the scenario name is unknown.
bool RunScenario(const Options& options, Checks& checks);

// The address the link must hand to the shell: all small letters.
std::string ExpectedAddress(int bits);
