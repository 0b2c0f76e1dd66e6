// libFuzzer target: reading the name out of a process record's 260-byte field, with and
// without a zero byte in it, and trimming the wanted name. Aborts (a finding) on a wrong answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "status/ProcessName.h"

namespace {

void Require(bool holds) {
  if (!holds) {
    std::abort();
  }
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The field alone in its own heap block of exactly 260 bytes, so that AddressSanitizer sees
// any read past its end.
void CheckEntryFileName(const std::uint8_t* data, std::size_t size, bool withoutZero) {
  const auto field = std::make_unique<char[][kProcessNameBytes]>(1);
  for (std::size_t i = 0; i < kProcessNameBytes; ++i) {
    char c = size > 0 ? static_cast<char>(data[i % size]) : 'x';
    if (withoutZero && c == '\0') {
      c = '\x01';
    }
    field[0][i] = c;
  }
  const std::string_view name = EntryFileName(field[0]);
  const void* zero = std::memchr(field[0], '\0', kProcessNameBytes);
  const std::size_t expected =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - field[0])
                      : kProcessNameBytes;
  Require(name.data() == field[0] && name.size() == expected);
  Require(!withoutZero || name.size() == kProcessNameBytes);
}

void CheckTrimWantedName(const std::uint8_t* data, std::size_t size) {
  const auto copy = std::make_unique<char[]>(size);
  std::copy(data, data + size, copy.get());
  const std::string_view input(copy.get(), size);
  const std::string_view trimmed = TrimWantedName(input);
  Require(trimmed.data() >= input.data() && trimmed.data() + trimmed.size() <= input.data() + size);
  const std::size_t front = static_cast<std::size_t>(trimmed.data() - input.data());
  Require(std::all_of(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(front), IsBlank));
  Require(std::all_of(input.begin() + static_cast<std::ptrdiff_t>(front + trimmed.size()),
                      input.end(), IsBlank));
  Require(trimmed.empty() || (!IsBlank(trimmed.front()) && !IsBlank(trimmed.back())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckEntryFileName(data, size, false);
  CheckEntryFileName(data, size, true);
  CheckTrimWantedName(data, size);
  return 0;
}
