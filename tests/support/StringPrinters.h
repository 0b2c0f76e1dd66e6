// GoogleTest's printers for the program's own string types (core/String.h), so that a failing
// comparison prints the text: without them a pcsc::wstring printed as a pointer and a
// pcsc::string character by character. Found by argument-dependent lookup, in the types'
// namespace; include it in every test file that compares them, so that each file's comparisons
// print alike.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/String.h"

namespace pcsc {

inline void PrintTo(const string& text, std::ostream* out) {
  *out << ::testing::PrintToString(std::string(text.begin(), text.end()));
}

inline void PrintTo(const wstring& text, std::ostream* out) {
  *out << ::testing::PrintToString(std::wstring(text.begin(), text.end()));
}

}  // namespace pcsc
