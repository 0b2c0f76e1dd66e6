// The process lookup against the real process list (named helper processes) and against a fake
// kernel32 for every way the system can fail it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "StringPrinters.h"
#include "FakeKernel32.h"
#include "HandleCount.h"
#include "HelperProcess.h"
#include "status/win/Kernel32Api.h"
#include "status/win/ProcessLookup.h"

using namespace std::string_literals;

namespace {

// The file name every case looks for. The real-list tests start helpers under it, so they only
// mean something while no other process of that name runs.
const std::string kAgent = "ccSvcHst.exe";

// ---------------------------------------------------------------- the real process list

TEST(ProcessExistsOnWine, FindsTheNamedHelperHoweverTheWantedNameIsWritten) {
  // Checked first because an agent that was already running would make every true case pass and
  // every false case fail for the wrong reason.
  ASSERT_FALSE(ProcessExists(kAgent)) << "an agent runs already; the cases below would lie";
  // Kept for the whole loop so every case asks while a process of exactly this file name is
  // listed.
  const HelperProcess helper(kAgent);

  // The table expects case to be ignored and whitespace and control bytes around the wanted name
  // to be trimmed. Only whole file names match, so a longer or shorter name, an inner space, or a
  // full path (the helper's own Path() included) answers false.
  struct Case {
    std::string wanted;
    bool expected;
  } const cases[] = {
      {kAgent, true},
      {"CCSVCHST.EXE", true},
      {"ccsvchst.exe", true},
      {" ccSvcHst.exe ", true},
      {"\t\r\n ccSvcHst.exe \x01", true},
      // Whole names only: neither a longer nor a shorter one.
      {"ccSvcHst.exe.bak", false},
      {"xccSvcHst.exe", false},
      {"cSvcHst.exe", false},
      {"ccSvcHst.ex", false},
      {"ccSvcHst", false},
      {"cc SvcHst.exe", false},
      {helper.Path(), false},
      {"C:\\ccSvcHst.exe", false},
  };
  for (const Case& c : cases) {
    // Quoted in the failure message so that leading and trailing whitespace in the wanted name
    // stays visible.
    EXPECT_EQ(ProcessExists(c.wanted), c.expected) << "wanted \"" << c.wanted << '"';
  }
}

// True when the process is a 32-bit one on this 64-bit system.
bool RunsUnderWow64(DWORD processId) {
  // Limited query access is all IsWow64Process needs. If OpenProcess fails, the wrapper holds
  // nothing and the function answers false, which the caller then reads as 64-bit.
  const ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  BOOL wow64 = FALSE;
  // Short-circuit order: IsWow64Process runs only on an open handle, and a failing call also gives
  // false.
  return process && ::IsWow64Process(process.get(), &wow64) && wow64 != FALSE;
}

TEST(ProcessExistsOnWine, FindsTheAgent32BitOr64BitUnderAnyLetterCase) {
  ASSERT_FALSE(ProcessExists(kAgent)) << "an agent runs already; the cases below would lie";
  // Same means the test build's own bitness and Other means the opposite one. Two bitnesses times
  // three spellings gives six helpers, started one at a time.
  for (const HelperProcess::Bitness bitness :
       {HelperProcess::Bitness::Same, HelperProcess::Bitness::Other}) {
    for (const char* fileName : {"ccSvcHst.exe", "CCSVCHST.EXE", "ccsvchst.exe"}) {
      // Each helper goes at the end of its iteration, so at most one agent-named process runs per
      // check.
      const HelperProcess helper(fileName, bitness);
      // Which of the two it is, asked of the system rather than assumed from the build.
      const bool helper32 = RunsUnderWow64(helper.ProcessId());
      const char* const label = helper32 ? "32-bit" : "64-bit";
      // Worked: in a 64-bit build with Other, helper32 is true and sizeof(void*)==4 is false. That
      // gives false==false, so the check passes. In a 32-bit build with Same, it gives true==true.
      EXPECT_EQ(helper32 == (sizeof(void*) == 4), bitness == HelperProcess::Bitness::Same)
          << fileName << ": the helper is not of the bitness the case wants";
      // The wanted name stays in its mixed case while the helper's file name changes case, so this
      // checks caseless matching against the real list.
      EXPECT_TRUE(ProcessExists(kAgent)) << label << " helper running as " << fileName;
    }
  }
}

TEST(ProcessExistsOnWine, LookalikesThatExtendTheNameAreNotTheAgent) {
  ASSERT_FALSE(ProcessExists(kAgent)) << "an agent runs already; the case below would lie";
  // Each name contains the agent's whole name plus more before or after it.
  const std::vector<std::string> lookalikes = {"ccSvcHst.exe.bak", "xccSvcHst.exe",
                                               "ccSvcHst.exe2.exe"};
  // All three helpers are held at once so they are listed together when the agent is looked up.
  std::vector<std::unique_ptr<HelperProcess>> helpers;
  helpers.reserve(lookalikes.size());
  for (const std::string& name : lookalikes) {
    helpers.push_back(std::make_unique<HelperProcess>(name));
  }
  for (const std::string& name : lookalikes) {
    // Proves the lookup can see these processes. Without this, the false answer below could come
    // from a list that simply lacks them.
    ASSERT_TRUE(ProcessExists(name)) << name << " must be in the list for the case to mean much";
  }
  EXPECT_FALSE(ProcessExists(kAgent));
}

TEST(ProcessExistsOnWine, LeavesNoHandleOpenAfterThousandsOfCalls) {
  const HelperProcess helper(kAgent);
  DWORD countBefore = 0;
  // This process's own handle count and the system-wide table count together catch a leaked
  // snapshot handle in either view.
  ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &countBefore));
  const long tableBefore = HandlesInSystemTable();
  ASSERT_GT(tableBefore, 0) << "the system handle table cannot be read";

  // The table must see a single handle, or the comparison below proves nothing.
  {
    // The wrapper closes the event at the brace, so the table is back to tableBefore before the
    // loop starts.
    const ScopedHandle event(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_EQ(HandlesInSystemTable(), tableBefore + 1) << "the handle table misses an event";
  }

  // Both ways out of the walk: found (early) and not found (after the last entry).
  int found = 0;
  // 1500 rounds of two calls each makes 3000 lookups. Only the call for the running agent adds 1,
  // so found must come out at exactly 1500.
  for (int i = 0; i < 1500; ++i) {
    found += ProcessExists(kAgent) ? 1 : 0;
    found += ProcessExists("absent-" + kAgent) ? 1 : 0;
  }
  EXPECT_EQ(found, 1500);

  EXPECT_EQ(HandlesInSystemTable(), tableBefore);
  DWORD countAfter = 0;
  ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &countAfter));
  EXPECT_EQ(countAfter, countBefore);
}

// ---------------------------------------------------------------- a fake kernel32

// Every call must close exactly the snapshots it opened, and nothing else.
void ExpectHandlesBalanced(const FakeKernel32& fake, const std::string& context) {
  // Balanced opens and closes, plus no close or walk on an unknown handle, means the lookup
  // touched only the snapshot it got.
  EXPECT_EQ(fake.snapshotsClosed, fake.snapshotsOpened) << context;
  EXPECT_EQ(fake.foreignCloses, 0) << context << ": closed a handle it was not given";
  EXPECT_EQ(fake.walksOnBadHandle, 0) << context << ": walked a handle it was not given";
}

// Worked: in "Process32Next missing, agent second", only "System" is read and compared (1
// comparison) before the walk ends, so the answer is false. In "says less", the agent is listed
// twice and still answers false after 2 comparisons, because only an equal result counts as a
// match.
TEST(ProcessExistsWithFakes, EachFailureAnswersFalseAndClosesOnlyWhatItWasGiven) {
  struct Case {
    const char* name;
    void (*setUp)(FakeKernel32&);
    std::vector<std::string> processes;
    int expectedOpened;
    int expectedComparisons;
  } const cases[] = {
      {"snapshot function missing", [](FakeKernel32& f) { f.snapshotMissing = true; },
       {kAgent}, 0, 0},
      {"snapshot call fails with INVALID_HANDLE_VALUE",
       [](FakeKernel32& f) { f.snapshotFailsWith = INVALID_HANDLE_VALUE; }, {kAgent}, 0, 0},
      {"snapshot call fails with null", [](FakeKernel32& f) { f.snapshotFailsWith = nullptr; },
       {kAgent}, 0, 0},
      {"Process32First missing", [](FakeKernel32& f) { f.process32FirstMissing = true; },
       {kAgent}, 1, 0},
      {"Process32First fails", [](FakeKernel32& f) { f.process32FirstFails = true; },
       {kAgent}, 1, 0},
      {"empty list", [](FakeKernel32&) {}, {}, 1, 0},
      {"Process32Next missing, agent second",
       [](FakeKernel32& f) { f.process32NextMissing = true; }, {"System", kAgent}, 1, 1},
      {"CompareStringA fails (returns 0)", [](FakeKernel32& f) { f.compareResult = 0; },
       {"System", kAgent, "explorer.exe"}, 1, 3},
      {"CompareStringA says less", [](FakeKernel32& f) { f.compareResult = CSTR_LESS_THAN; },
       {kAgent, kAgent}, 1, 2},
      {"CompareStringA says greater",
       [](FakeKernel32& f) { f.compareResult = CSTR_GREATER_THAN; }, {kAgent}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fake per case, so every counter starts at zero.
    FakeKernel32 fake;
    c.setUp(fake);
    fake.SetProcesses(c.processes);

    // False in every case, even those whose list holds the agent.
    EXPECT_FALSE(ProcessExists(kAgent, fake.Api())) << c.name;
    EXPECT_EQ(fake.snapshotsOpened, c.expectedOpened) << c.name;
    EXPECT_EQ(static_cast<int>(fake.comparisons.size()), c.expectedComparisons) << c.name;
    ExpectHandlesBalanced(fake, c.name);
  }
}

// Comparisons count how far the walk went. "several agents" stops at the second entry, so later
// agent entries are never read.
TEST(ProcessExistsWithFakes, WalksUntilTheFirstMatchAndComparesEachEntryOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> processes;
    bool expected;
    int expectedComparisons;
  } const cases[] = {
      {"agent is the first entry", {kAgent, "System", "explorer.exe"}, true, 1},
      {"agent is the last entry", {"System", "explorer.exe", kAgent}, true, 3},
      {"several agents: stops at the first",
       {"System", kAgent, "explorer.exe", "CCSVCHST.EXE", kAgent}, true, 2},
      {"no agent: every entry once", {"System", "explorer.exe", "services.exe"}, false, 3},
      {"bytes after the zero are not part of the name", {"ccSvcHst.exe\0junk"s}, true, 1},
      {"process name is not trimmed (leading space)", {" ccSvcHst.exe"}, false, 1},
      {"process name is not trimmed (trailing space)", {"ccSvcHst.exe "}, false, 1},
      {"process name is a full path", {"C:\\Program Files\\Agent\\ccSvcHst.exe"}, false, 1},
      {"process name extends the agent's", {"ccSvcHst.exe.bak", "xccSvcHst.exe"}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeKernel32 fake;
    fake.SetProcesses(c.processes);

    EXPECT_EQ(ProcessExists(kAgent, fake.Api()), c.expected) << c.name;
    EXPECT_EQ(static_cast<int>(fake.comparisons.size()), c.expectedComparisons) << c.name;
    // Entries read equal comparisons, so each entry read is compared exactly once and nothing is
    // read past the first match.
    EXPECT_EQ(fake.entriesRead, c.expectedComparisons) << c.name;
    EXPECT_EQ(fake.snapshotsOpened, 1) << c.name;
    ExpectHandlesBalanced(fake, c.name);
  }
}

// The first entry is checked before Process32Next is needed, so a missing Process32Next still
// finds an agent listed first.
TEST(ProcessExistsWithFakes, FindsTheFirstEntryEvenWithoutProcess32Next) {
  FakeKernel32 fake;
  fake.process32NextMissing = true;
  fake.SetProcesses({kAgent, "System"});

  EXPECT_TRUE(ProcessExists(kAgent, fake.Api()));
  ExpectHandlesBalanced(fake, "Process32Next missing");
}

TEST(ProcessExistsWithFakes, AsksForAProcessSnapshotOfTheWholeSystemWithASizedEntry) {
  FakeKernel32 fake;
  fake.SetProcesses({"System"});

  ProcessExists(kAgent, fake.Api());
  // Exactly one snapshot, of processes only; process id 0 means the whole system.
  EXPECT_EQ(fake.snapshotFlags, std::vector<DWORD>{TH32CS_SNAPPROCESS});
  EXPECT_EQ(fake.snapshotProcessIds, std::vector<DWORD>{0});
  // 296 in the 32-bit product; the 64-bit record is larger and its Process32First insists.
  EXPECT_EQ(fake.entrySizesAtFirst, std::vector<DWORD>{sizeof(PROCESSENTRY32)});
}

TEST(ProcessExistsWithFakes, ComparesWholeNamesCaselessInTheUsersLocale) {
  FakeKernel32 fake;
  fake.SetProcesses({"System", "Explorer.EXE", kAgent});

  EXPECT_TRUE(ProcessExists("\t ccSvcHst.exe \n", fake.Api()));
  ASSERT_EQ(fake.comparisons.size(), 3u);
  const std::string processNames[] = {"System", "Explorer.EXE", kAgent};
  for (std::size_t i = 0; i < fake.comparisons.size(); ++i) {
    const CompareCall& call = fake.comparisons[i];
    const std::string context = "comparison " + std::to_string(i);
    EXPECT_EQ(call.locale, static_cast<LCID>(LOCALE_USER_DEFAULT)) << context;
    EXPECT_EQ(call.flags, static_cast<DWORD>(NORM_IGNORECASE)) << context;
    // Each length equals its string's size, so neither side includes the terminator and neither is
    // passed as -1.
    EXPECT_EQ(call.firstLength, static_cast<int>(call.first.size())) << context;
    EXPECT_EQ(call.secondLength, static_cast<int>(call.second.size())) << context;
    // Either order of the two names is the same comparison.
    std::vector<std::string> names = {call.first, call.second};
    // The first comparison is against "System", the second against "Explorer.EXE" and the third
    // against the agent, each paired with the trimmed wanted name.
    std::vector<std::string> expected = {processNames[i], kAgent};
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << context << ": the process name as read, the wanted one trimmed";
  }
}

TEST(ProcessExistsWithFakes, ANameFillingAll260BytesIsComparedWhole) {
  // kAgent is 12 bytes, so 248 'x's plus the agent's name fill exactly 260.
  const std::string full = std::string(260 - kAgent.size(), 'x') + kAgent;
  ASSERT_EQ(full.size(), 260u);

  struct Case {
    const char* name;
    std::string wanted;
    bool expected;
  } const cases[] = {
      {"all 260 bytes", full, true},
      {"the first 259 bytes", full.substr(0, 259), false},
      {"the last 259 bytes", full.substr(1), false},
      {"only the agent's name at its end", kAgent, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeKernel32 fake;
    fake.SetProcesses({full});

    // Cutting one byte from either end, or keeping only the tail, must not match. Every case still
    // compares the one entry in full.
    EXPECT_EQ(ProcessExists(c.wanted, fake.Api()), c.expected) << c.name;
    ASSERT_EQ(fake.comparisons.size(), 1u) << c.name;
    const CompareCall& call = fake.comparisons[0];
    // Either argument may carry the process name, as in the locale test above.
    EXPECT_TRUE(call.first == full || call.second == full)
        << c.name << ": the process name reached CompareStringA cut short";
    ExpectHandlesBalanced(fake, c.name);
  }
}

// The list changes between calls and each answer follows the current list, so nothing is cached
// and three calls open three snapshots.
TEST(ProcessExistsWithFakes, TakesAFreshSnapshotOnEveryCall) {
  FakeKernel32 fake;
  fake.SetProcesses({"System"});
  EXPECT_FALSE(ProcessExists(kAgent, fake.Api()));
  fake.SetProcesses({"System", kAgent});
  EXPECT_TRUE(ProcessExists(kAgent, fake.Api()));
  fake.SetProcesses({"System"});
  EXPECT_FALSE(ProcessExists(kAgent, fake.Api()));

  EXPECT_EQ(fake.snapshotsOpened, 3);
  ExpectHandlesBalanced(fake, "three calls");
}

}  // namespace
