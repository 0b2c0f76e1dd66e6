// How the process lookup reads and prepares the names it compares.
#pragma once

#include <cstddef>
#include <string_view>

// Size of the executable file name field of the system's 8-bit process record.
inline constexpr std::size_t kProcessNameBytes = 260;

// The file name held in a process record: the bytes before the first zero byte, or all of
// them when the system filled the field to the brim.
std::string_view EntryFileName(const char (&exeFile)[kProcessNameBytes]);

// The wanted name without leading and trailing spaces and control characters (bytes 0 to 32).
std::string_view TrimWantedName(std::string_view name);
