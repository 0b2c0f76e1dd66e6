// The edition probe: the WOW64 query against Wine's kernel32 (true in the 32-bit build, as on
// 64-bit Windows) and against a fake, and the answer of the 64-bit twin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringPrinters.h"
#include "FakeKernel32.h"
#include "core/Error.h"
#include "status/win/Kernel32Api.h"
#include "status/win/WindowsEdition.h"

namespace {

// This Wine is a 64-bit system: a 32-bit process runs under WOW64 there, a 64-bit one does not.
constexpr bool kThis32Bit = sizeof(void*) == 4;

// GetProcAddress of the system, recording what was asked of which module.
struct ProcLookup {
  HMODULE module;
  std::string name;
};
std::vector<ProcLookup> recordedLookups;
FARPROC WINAPI RecordingGetProcAddress(HMODULE module, LPCSTR name) {
  recordedLookups.push_back({module, name});
  return ::GetProcAddress(module, name);
}

TEST(IsRunningUnderWow64OnWine, AnswersForThisProcessThroughIsWow64ProcessOfKernel32) {
  Kernel32Api api = SystemKernel32();
  api.getProcAddress = &RecordingGetProcAddress;
  recordedLookups.clear();

  bool answer = !kThis32Bit;
  EXPECT_NO_THROW(answer = IsRunningUnderWow64(api));
  EXPECT_EQ(answer, kThis32Bit) << (kThis32Bit ? "a 32-bit process on 64-bit Windows is under WOW64"
                                               : "a 64-bit process is never under WOW64");
  // The answer came from the function looked up by name, not from anything the build knows.
  ASSERT_EQ(recordedLookups.size(), 1U);
  EXPECT_EQ(recordedLookups[0].name, "IsWow64Process");
  EXPECT_EQ(recordedLookups[0].module, ::GetModuleHandleA("kernel32"));
  EXPECT_NE(::GetProcAddress(recordedLookups[0].module, "IsWow64Process"), nullptr)
      << "without the function, the answer would only say that it is missing";
}

TEST(IsWindows64, AnswersTrueOnThisSixtyFourBitSystem) {
  // The product (32-bit) asks WOW64; the 64-bit twin answers true without asking, since a
  // 64-bit process only runs on 64-bit Windows.
  bool answer = false;
  EXPECT_NO_THROW(answer = IsWindows64());
  EXPECT_TRUE(answer) << (kThis32Bit ? "32-bit build, through IsWow64Process" : "64-bit twin");
}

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
    SCOPED_TRACE(c.name);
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

TEST(IsRunningUnderWow64WithFakes, FailingCallThrowsTheBadProcessHandleError) {
  FakeKernel32 fake;
  fake.isWow64ProcessFails = true;
  fake.wow64Flag = TRUE;  // what a sloppy caller would read despite the failure

  try {
    IsRunningUnderWow64(fake.Api());
    ADD_FAILURE() << "no error raised";
  } catch (const pcsc::Error& error) {
    EXPECT_STREQ(error.what(), "IsWindows64: bad process handle");
  }
  EXPECT_EQ(fake.isWow64ProcessCalls, 1);
}

TEST(IsRunningUnderWow64WithFakes, AsksAgainOnEveryCall) {
  FakeKernel32 fake;
  fake.wow64Flag = FALSE;
  EXPECT_FALSE(IsRunningUnderWow64(fake.Api()));
  fake.wow64Flag = TRUE;
  EXPECT_TRUE(IsRunningUnderWow64(fake.Api()));
  EXPECT_EQ(fake.isWow64ProcessCalls, 2);
}

}  // namespace
