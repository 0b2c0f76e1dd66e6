// Reading the program's walks and activations in Wine's trace.
#include "ProgramTrace.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

// Lines as Wine writes them with +timestamp: "123.456:0024:trace:toolhelp:
// CreateToolhelp32Snapshot 2,0", the time in seconds, the thread's id in hex, then the channel.
std::vector<unsigned long> ProgramTrace::Times(DWORD thread, const std::string& text) const {
  const bool prefix = !text.empty() && text.back() == ' ';
  std::vector<unsigned long> times;
  std::ifstream trace(path_.c_str());
  std::string line;
  while (std::getline(trace, line)) {
    const std::size_t time = line.find(':');
    const std::size_t id = time == std::string::npos ? time : line.find(':', time + 1);
    if (id == std::string::npos || line.compare(id + 1, text.size(), text) != 0 ||
        (!prefix && line.size() != id + 1 + text.size()) ||
        std::strtoul(line.substr(time + 1, id - time - 1).c_str(), nullptr, 16) != thread) {
      continue;
    }
    const double seconds = std::strtod(line.substr(0, time).c_str(), nullptr);
    times.push_back(static_cast<unsigned long>(std::lround(seconds * 1000.0)));
  }
  return times;
}

std::vector<unsigned long> ProgramTrace::Walks(DWORD thread) const {
  return Times(thread, "trace:toolhelp:CreateToolhelp32Snapshot ");
}

std::vector<unsigned long> ProgramTrace::Activations(DWORD thread, HWND window) const {
  // Wine writes a handle as 0x and its digits in small letters.
  std::string digits;
  for (auto value = reinterpret_cast<std::uintptr_t>(window); value != 0 || digits.empty();
       value /= 16) {
    digits.insert(digits.begin(), "0123456789abcdef"[value % 16]);
  }
  return Times(thread, "trace:win:NtUserSetActiveWindow 0x" + digits);
}
