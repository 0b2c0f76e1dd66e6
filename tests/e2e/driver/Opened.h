// The addresses the http handler was asked to open, as the recorder wrote them down.
#pragma once

#include <string>
#include <vector>

// One address per start of the handler, from the files in the recorder's folder.
std::vector<std::string> ReadOpened(const std::wstring& folder);
void ForgetOpened(const std::wstring& folder);
// Waits until `count` addresses are recorded (or the time runs out), then a little longer
// so that an extra, unwanted one would be seen too.
std::vector<std::string> WaitForOpened(const std::wstring& folder, size_t count);
