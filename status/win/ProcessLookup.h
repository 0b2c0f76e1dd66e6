// Is a process with a given executable file name running right now?
#pragma once

#include <string_view>

// True when a process in a fresh snapshot of the process list has the file name `name`
// (trimmed of spaces and control characters, letter case ignored). False when none has,
// and also when the process list cannot be read.
bool ProcessExists(std::string_view name);

struct Kernel32Api;
// The same walk through the given kernel32 table (the system's, or a test's fake).
bool ProcessExists(std::string_view name, const Kernel32Api& api);
