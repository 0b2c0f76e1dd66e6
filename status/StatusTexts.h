// The three status texts the window can show, as 8-bit markup in the Korean code page (949).
// Their words are in StatusTextsKorean.h.
#pragma once

#include <string_view>

#include "core/String.h"

inline constexpr std::string_view kInstallerPath64 = "/swdownload/SEP_14.2_64bit.exe";
inline constexpr std::string_view kInstallerPath32 = "/swdownload/SEP_14.2_32bit.exe";

// One string of markup (<br>, <li>, <a href>) in code page 949, ready for the status label.
using StatusText = pcsc::string;

// "http://" + the download host + the installer path for the given edition.
pcsc::string InstallerAddress(bool windows64);

StatusText RunningText();
StatusText MissingText(bool windows64);
