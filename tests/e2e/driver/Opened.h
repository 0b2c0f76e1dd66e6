// The addresses the http handler was asked to open, as the recorder wrote them down.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> ReadOpened(const std::wstring& path);
void ForgetOpened(const std::wstring& path);
// Waits until `count` addresses are recorded (or the time runs out), then a little longer
// so that an extra, unwanted one would be seen too.
std::vector<std::string> WaitForOpened(const std::wstring& path, size_t count);
