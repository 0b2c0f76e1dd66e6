// Name extraction and trimming for the process lookup.
#include "ProcessName.h"

#include <cstring>

std::string_view EntryFileName(const char (&exeFile)[kProcessNameBytes]) {
  const void* zero = std::memchr(exeFile, '\0', kProcessNameBytes);
  const std::size_t length =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - exeFile)
                      : kProcessNameBytes;
  return {exeFile, length};
}

namespace {
// Spaces and every control character: what a name typed or pasted may carry around it.
bool IsSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

std::string_view TrimWantedName(std::string_view name) {
  while (!name.empty() && IsSpaceOrControl(name.front())) {
    name.remove_prefix(1);
  }
  while (!name.empty() && IsSpaceOrControl(name.back())) {
    name.remove_suffix(1);
  }
  return name;
}
