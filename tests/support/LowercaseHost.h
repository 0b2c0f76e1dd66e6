// The download host as the status texts' links carry it to the shell, and as screen readers and
// the clipboard get it: in small letters (the label reads its href that way).
#pragma once

#include <string>
#include <string_view>

// `host` with its capital ASCII letters made small; anything else as it is.
inline std::string LowercaseHost(std::string_view host) {
  std::string lower(host);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}
