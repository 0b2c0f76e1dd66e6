// The selection table of the status check, with fake probes that count what they are asked.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "StringPrinters.h"
#include "status/StatusCheck.h"

namespace {

// Function-pointer probes cannot capture, so the fakes read and write this one record.
struct FakeSystem {
  // Read by the process probe; the default false makes a bare ChooseStatusText call take the
  // missing path.
  bool agentRunning = false;
  // kFails makes the edition probe throw instead of answering.
  enum class Edition { k32, k64, kFails } edition = Edition::k32;
  // Counts process-probe calls; every selection is expected to make exactly one.
  int processAsked = 0;
  int editionAsked = 0;
  // The last name passed to the process probe, so a test can check which process was asked about.
  std::string askedName;
};
// Shared by both probes; it is reset in SetUp and again before each table row, so counts never
// leak between checks.
FakeSystem fake;

bool FakeProcessExists(std::string_view name) {
  ++fake.processAsked;
  fake.askedName = std::string(name);
  return fake.agentRunning;
}

bool FakeIsWindows64() {
  ++fake.editionAsked;
  if (fake.edition == FakeSystem::Edition::kFails) {
    throw std::runtime_error("IsWindows64: bad process handle");
  }
  return fake.edition == FakeSystem::Edition::k64;
}

// The process probe comes first, then the edition probe; the pair is handed to ChooseStatusText in
// place of the real system calls.
constexpr StatusProbes kFakeProbes{&FakeProcessExists, &FakeIsWindows64};

class StatusCheck : public ::testing::Test {
 protected:
  void SetUp() override { fake = FakeSystem{}; }
};

// The edition is asked only when the agent is missing. A running agent selects the running text
// without a second question, so even a failing edition query goes unseen there (editionAsked 0).
TEST_F(StatusCheck, SelectsTheTextFromTheTwoAnswers) {
  using Edition = FakeSystem::Edition;
  struct Case {
    const char* name;
    bool agentRunning;
    Edition edition;
    StatusText expected;
    int editionAsked;
  } const cases[] = {
      {"running on 32-bit", true, Edition::k32, RunningText(), 0},
      {"running on 64-bit", true, Edition::k64, RunningText(), 0},
      {"running, edition query would fail", true, Edition::kFails, RunningText(), 0},
      {"missing on 64-bit", false, Edition::k64, MissingText(true), 1},
      {"missing on 32-bit", false, Edition::k32, MissingText(false), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting per row keeps the counters at zero before each selection, so the expectations of
    // exactly 1 and editionAsked hold per row.
    fake = FakeSystem{};
    fake.agentRunning = c.agentRunning;
    fake.edition = c.edition;
    EXPECT_EQ(ChooseStatusText(kFakeProbes), c.expected) << c.name;
    EXPECT_EQ(fake.processAsked, 1) << c.name;
    EXPECT_EQ(fake.askedName, "ccSvcHst.exe") << c.name;
    EXPECT_EQ(fake.editionAsked, c.editionAsked) << c.name;
  }
}

// agentRunning stays false from SetUp, so both calls take the missing path and differ only in the
// edition answer.
TEST_F(StatusCheck, MissingTextLinksTheInstallerOfTheEdition) {
  fake.edition = FakeSystem::Edition::k64;
  const StatusText text64 = ChooseStatusText(kFakeProbes);
  EXPECT_NE(text64.find("/swdownload/SEP_14.2_64bit.exe\">"), std::string::npos);
  fake.edition = FakeSystem::Edition::k32;
  const StatusText text32 = ChooseStatusText(kFakeProbes);
  EXPECT_NE(text32.find("/swdownload/SEP_14.2_32bit.exe\">"), std::string::npos);
}

// The edition probe's exception is expected to pass through ChooseStatusText unchanged, keeping
// its message, after exactly one edition call.
TEST_F(StatusCheck, FailingEditionQueryReachesTheCallerWithItsText) {
  fake.edition = FakeSystem::Edition::kFails;
  try {
    (void)ChooseStatusText(kFakeProbes);
    FAIL() << "no error reached the caller";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "IsWindows64: bad process handle");
  }
  EXPECT_EQ(fake.editionAsked, 1);
}

}  // namespace
