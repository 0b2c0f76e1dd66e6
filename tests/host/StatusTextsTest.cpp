// The status texts: the code page 949 bytes the program holds, decoded and compared with the
// Korean they are made from, and the texts put together from them.
#include <iconv.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "StringPrinters.h"
#include "DownloadHost.h"
#include "status/StatusTexts.h"
#include "status/StatusTexts949.h"
#include "status/StatusTextsKorean.h"

namespace {

// Converts code page 949 bytes to UTF-8 with iconv so they can be compared with the UTF-8 source
// strings. A missing converter is recorded as a failure and gives an empty string.
std::string Cp949ToUtf8(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no CP949";
    return {};
  }
  std::string in(bytes);
  // Each character takes at least one input byte and at most four UTF-8 bytes, so four times the
  // input length is always enough room.
  std::string out(in.size() * 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size();
  size_t outLeft = out.size();
  // iconv moves the pointers and lowers the two counts as it converts; it returns (size_t)-1 on an
  // invalid sequence.
  const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  EXPECT_NE(done, static_cast<size_t>(-1)) << "not valid CP949";
  // outLeft is the unused room, so this trims the buffer to exactly the bytes written.
  out.resize(out.size() - outLeft);
  return out;
}

// The bytes are made by tools/status_texts_949.py; iconv reads them back here.
TEST(StatusTexts, FixedPartsReadAsTheirKoreanAndHaveTheirByteLengths) {
  struct Case {
    const char* name;
    std::string_view bytes;
    const char* utf8;
    size_t length;
  } const cases[] = {
      {"running", cp949::kRunning, utf8::kRunning, 94},
      {"missing head", cp949::kMissingHead, utf8::kMissingHead, 111},
      {"missing tail", cp949::kMissingTail, utf8::kMissingTail, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bytes.size(), c.length) << c.name;
    EXPECT_EQ(Cp949ToUtf8(c.bytes), c.utf8) << c.name;
  }
  // The running text is the fixed bytes themselves, with nothing added.
  EXPECT_EQ(RunningText(), cp949::kRunning);
}

// A missing text is the head, the installer address in double quotes, then the tail; the address
// differs only in its 64-bit or 32-bit file name.
TEST(StatusTexts, MissingTextsQuoteTheInstallerAddressBetweenHeadAndTail) {
  const std::string host(kDownloadHost);
  struct Case {
    bool windows64;
    std::string address;
  } const cases[] = {
      {true, "http://" + host + "/swdownload/SEP_14.2_64bit.exe"},
      {false, "http://" + host + "/swdownload/SEP_14.2_32bit.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows64 ? "64-bit" : "32-bit");
    EXPECT_EQ(InstallerAddress(c.windows64), c.address);
    const std::string expected =
        std::string(cp949::kMissingHead) + '"' + c.address + '"' + std::string(cp949::kMissingTail);
    EXPECT_EQ(MissingText(c.windows64), expected);
  }
}

// Each finished text is checked for no CR, no LF and no '&', in either edition's missing text as
// well as the running one.
TEST(StatusTexts, HoldNoLineFeedsAndNoEntities) {
  for (const pcsc::string& text : {RunningText(), MissingText(true), MissingText(false)}) {
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('&'), std::string::npos);
  }
}

}  // namespace
