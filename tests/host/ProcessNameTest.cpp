// Name extraction from the 260-byte process record field, and trimming of the wanted name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "StringPrinters.h"
#include "status/ProcessName.h"

namespace {

TEST(EntryFileName, StopsAtTheFirstZeroOrTakesTheWholeField) {
  // The field has no room for a terminator beyond its kProcessNameBytes bytes.
  char field[kProcessNameBytes];

  // With no zero byte anywhere, the whole field is the name, so the read must stop at the field's
  // end.
  std::memset(field, 'x', sizeof field);
  EXPECT_EQ(EntryFileName(field), std::string(kProcessNameBytes, 'x')) << "no zero byte";

  // Twelve name bytes, a zero and four junk bytes; the rest of the field stays 'x'.
  std::memcpy(field, "ccSvcHst.exe\0junk", 17);
  EXPECT_EQ(EntryFileName(field), "ccSvcHst.exe") << "bytes after the zero are not read";

  // A zero in the first byte gives an empty name, even though the bytes after it are not zero.
  field[0] = '\0';
  EXPECT_EQ(EntryFileName(field), "") << "empty name";

  std::memset(field, 'y', sizeof field);
  field[kProcessNameBytes - 1] = '\0';
  EXPECT_EQ(EntryFileName(field).size(), kProcessNameBytes - 1) << "zero in the last byte";
}

// Bytes up to 32 count as blanks, so tab, CR, LF, 0x1f and zero bytes are cut at both ends, while
// 0x21 is kept and spaces inside the name stay.
TEST(TrimWantedName, RemovesBytesUpToSpaceAtBothEndsOnly) {
  struct Case {
    std::string input;
    std::string expected;
  } const cases[] = {
      {"ccSvcHst.exe", "ccSvcHst.exe"},
      {" ccSvcHst.exe ", "ccSvcHst.exe"},
      {"\t\r\n ccSvcHst.exe\x1f", "ccSvcHst.exe"},
      {std::string("\0ccSvcHst.exe\0", 14), "ccSvcHst.exe"},
      {"cc Svc Hst.exe", "cc Svc Hst.exe"},
      {"   ", ""},
      {"", ""},
      {"\x21name\x21", "\x21name\x21"},
      // Bytes above 127 are letters of the 8-bit code page, not blanks.
      {"\xB0\xA1.exe\xA0", "\xB0\xA1.exe\xA0"},
  };
  // The input is printed between quotes so that blanks at its ends show in a failure.
  for (const Case& c : cases) {
    EXPECT_EQ(TrimWantedName(c.input), c.expected) << '"' << c.input << '"';
  }
}

}  // namespace
