// The three status texts the window can show, as 8-bit markup in the Korean code page (949).
#pragma once

#include <string_view>

#include "core/String.h"

// The executable file name of the security agent's service host process.
inline constexpr std::string_view kAgentProcessName = "ccSvcHst.exe";

inline constexpr std::string_view kInstallerPath64 = "/swdownload/SEP_14.2_64bit.exe";
inline constexpr std::string_view kInstallerPath32 = "/swdownload/SEP_14.2_32bit.exe";

// One string of markup (<br>, <li>, <a href>) in code page 949, ready for the status label.
using StatusText = pcsc::string;

// "http://" + the download host + the installer path for the given edition.
pcsc::string InstallerAddress(bool windows64);

StatusText RunningText();
StatusText MissingText(bool windows64);

// The fixed parts, exposed so their byte lengths can be checked against what was agreed.
std::string_view RunningTextBytes();
std::string_view MissingTextHead();
std::string_view MissingTextTail();
