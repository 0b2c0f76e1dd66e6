// The status asked again while the window is open: a text only when it changes, the edition
// asked once per run, and an edition error in a re-check that changes nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "StringPrinters.h"
#include "status/StatusWatch.h"

namespace {

// Function-pointer probes cannot capture, so the fakes read and write this one record.
struct FakeSystem {
  bool agentRunning = false;
  // The edition probe's answers, one per call, in order; past the end it throws.
  std::vector<bool> editions;
  int processAsked = 0;
  int editionAsked = 0;
};
FakeSystem fake;

bool FakeProcessExists(std::string_view /*name*/) {
  ++fake.processAsked;
  return fake.agentRunning;
}

bool FakeIsWindows64() {
  const std::size_t call = static_cast<std::size_t>(fake.editionAsked++);
  if (call >= fake.editions.size()) {
    throw std::runtime_error("IsWindows64: bad process handle");
  }
  return fake.editions[call];
}

constexpr StatusProbes kFakeProbes{&FakeProcessExists, &FakeIsWindows64};

// What a check hands the window, by name.
enum class Shown { kNothing, kRunning, kMissing64, kMissing32, kError };

const char* NameOf(Shown shown) {
  switch (shown) {
    case Shown::kNothing:
      return "nothing";
    case Shown::kRunning:
      return "the running text";
    case Shown::kMissing64:
      return "the 64-bit missing text";
    case Shown::kMissing32:
      return "the 32-bit missing text";
    case Shown::kError:
      return "the edition's error";
  }
  return "?";
}

Shown Named(const StatusText* text) {
  if (!text) {
    return Shown::kNothing;
  }
  if (*text == RunningText()) {
    return Shown::kRunning;
  }
  if (*text == MissingText(true)) {
    return Shown::kMissing64;
  }
  return *text == MissingText(false) ? Shown::kMissing32 : Shown::kError;
}

Shown FirstCheck(StatusWatch& watch) {
  try {
    return Named(&watch.Check());
  } catch (const std::runtime_error&) {
    return Shown::kError;
  }
}

TEST(StatusWatch, HandsOutATextOnlyWhenTheAnswerChangesAndAsksTheEditionOnce) {
  struct Step {
    bool agentRunning;
    Shown expected;
  };
  struct Case {
    const char* name;
    std::vector<bool> editions;  // the edition probe throws past these
    std::vector<Step> steps;     // the first is the show event's check, the rest re-checks
    int editionAsked;
  } const cases[] = {
      {"missing, then the same",
       {true},
       {{false, Shown::kMissing64}, {false, Shown::kNothing}, {false, Shown::kNothing}},
       1},
      {"running, then the same", {}, {{true, Shown::kRunning}, {true, Shown::kNothing}}, 0},
      {"installed, then stopped: the edition of the first asking, never asked again",
       {true},
       {{false, Shown::kMissing64},
        {true, Shown::kRunning},
        {true, Shown::kNothing},
        {false, Shown::kMissing64},
        {false, Shown::kNothing}},
       1},
      {"on 32-bit Windows",
       {false},
       {{false, Shown::kMissing32}, {true, Shown::kRunning}, {false, Shown::kMissing32}},
       1},
      {"running at show, then stopped: the edition is asked at the re-check",
       {true},
       {{true, Shown::kRunning}, {false, Shown::kMissing64}, {true, Shown::kRunning}},
       1},
      {"the edition fails in a re-check: the text stays, and it is not asked again",
       {},
       {{true, Shown::kRunning},
        {false, Shown::kNothing},
        {false, Shown::kNothing},
        {true, Shown::kNothing},
        {false, Shown::kNothing}},
       1},
      {"the edition fails at show: the running text still comes, the missing one cannot",
       {},
       {{false, Shown::kError},
        {false, Shown::kNothing},
        {true, Shown::kRunning},
        {false, Shown::kNothing}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake = FakeSystem{};
    fake.editions = c.editions;
    StatusWatch watch(kFakeProbes);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      fake.agentRunning = c.steps[i].agentRunning;
      const Shown shown = i == 0 ? FirstCheck(watch) : Named(watch.Recheck());
      EXPECT_EQ(shown, c.steps[i].expected)
          << c.name << ", check " << i << ": got " << NameOf(shown) << ", wanted "
          << NameOf(c.steps[i].expected);
    }
    EXPECT_EQ(fake.processAsked, static_cast<int>(c.steps.size())) << c.name;
    EXPECT_EQ(fake.editionAsked, c.editionAsked) << c.name;
  }
}

}  // namespace
