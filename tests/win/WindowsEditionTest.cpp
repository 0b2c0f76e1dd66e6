// The edition probe: the WOW64 query against Wine's kernel32 and against a fake, and the
// answer of the 64-bit twin.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FakeKernel32.h"
#include "Kernel32Api.h"
#include "WindowsEdition.h"

namespace {

// Runs against this process's real kernel32. The assertion first makes sure IsWow64Process exists,
// so false means the real answer.
TEST(IsRunningUnderWow64OnWine, ThisSixtyFourBitProcessIsNotUnderWow64) {
  const Kernel32Api api = SystemKernel32();
  // Otherwise "false" below would only say that the function is missing.
  ASSERT_NE(FindProc<Kernel32Api::IsWow64ProcessFn>(api, api.getModuleHandleA("kernel32"),
                                                   "IsWow64Process"),
            nullptr);

  // Starts true so that a throw, which leaves it unchanged, also fails EXPECT_FALSE.
  bool answer = true;
  EXPECT_NO_THROW(answer = IsRunningUnderWow64(api));
  EXPECT_FALSE(answer);
}

TEST(IsWindows64, SixtyFourBitBuildAnswersTrue) {
#if defined(_WIN64)
  EXPECT_TRUE(IsWindows64());
#else
  GTEST_SKIP() << "the 32-bit build asks WOW64, which the cases above cover";
#endif
}

// Covers both ways the lookup can fail. The probe asks for kernel32 exactly once and, finding
// nothing, calls neither GetCurrentProcess nor IsWow64Process.
TEST(IsRunningUnderWow64WithFakes, MissingFunctionAnswersFalseWithoutFurtherCalls) {
  struct Case {
    const char* name;
    bool kernel32Missing;
    bool isWow64ProcessMissing;
  } const cases[] = {
      {"IsWow64Process not in kernel32", false, true},
      {"no kernel32 module handle", true, false},
  };
  for (const Case& c : cases) {
    // A fresh fake for each case, so its counts and lists of asked names start empty.
    FakeKernel32 fake;
    fake.kernel32Missing = c.kernel32Missing;
    fake.isWow64ProcessMissing = c.isWow64ProcessMissing;

    bool answer = true;
    EXPECT_NO_THROW(answer = IsRunningUnderWow64(fake.Api())) << c.name;
    EXPECT_FALSE(answer) << c.name;
    EXPECT_EQ(fake.modulesAsked, std::vector<std::string>{"kernel32"}) << c.name;
    EXPECT_EQ(fake.currentProcessCalls, 0) << c.name;
    EXPECT_EQ(fake.isWow64ProcessCalls, 0) << c.name;
  }
}

// The BOOL must be read as non-zero, not compared with TRUE. IsWow64Process is looked up once and
// asked only about the fake's current-process handle.
TEST(IsRunningUnderWow64WithFakes, AnswersTheFlagOfTheCurrentProcess) {
  struct Case {
    BOOL flag;
    bool expected;
  } const cases[] = {
      {0, false},
      {1, true},
      {0x100, true},  // any non-zero flag, not only TRUE
      {-1, true},
  };
  for (const Case& c : cases) {
    FakeKernel32 fake;
    fake.wow64Flag = c.flag;

    EXPECT_EQ(IsRunningUnderWow64(fake.Api()), c.expected) << "flag " << c.flag;
    EXPECT_EQ(fake.procsAsked, std::vector<std::string>{"IsWow64Process"}) << "flag " << c.flag;
    EXPECT_EQ(fake.isWow64ProcessHandles, std::vector<HANDLE>{FakeKernel32::FakeCurrentProcess()})
        << "flag " << c.flag << ": asked about some other process";
  }
}

// On failure the probe must throw rather than answer the flag. The message is compared exactly,
// and ADD_FAILURE records a return without a throw.
TEST(IsRunningUnderWow64WithFakes, FailingCallThrowsTheBadProcessHandleError) {
  FakeKernel32 fake;
  fake.isWow64ProcessFails = true;
  fake.wow64Flag = TRUE;  // what a sloppy caller would read despite the failure

  try {
    IsRunningUnderWow64(fake.Api());
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "IsWindows64: bad process handle");
  }
  // Exactly one call: the probe does not try again after a failure.
  EXPECT_EQ(fake.isWow64ProcessCalls, 1);
}

// Flipping the flag between calls changes the answer, so the probe keeps nothing from one call to
// the next. Each call reaches IsWow64Process, two in all.
TEST(IsRunningUnderWow64WithFakes, AsksAgainOnEveryCall) {
  FakeKernel32 fake;
  fake.wow64Flag = FALSE;
  EXPECT_FALSE(IsRunningUnderWow64(fake.Api()));
  fake.wow64Flag = TRUE;
  EXPECT_TRUE(IsRunningUnderWow64(fake.Api()));
  EXPECT_EQ(fake.isWow64ProcessCalls, 2);
}

}  // namespace
