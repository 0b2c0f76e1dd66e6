// Thousands of process lookups, found and not found, leave no object behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "StringPrinters.h"
#include "ObjectCounts.h"
#include "status/win/ProcessLookup.h"
#include "status/StatusCheck.h"

namespace {

constexpr int kLookups = 1500;

std::string OwnFileName() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string full(path);
  return full.substr(full.find_last_of("\\/") + 1);
}

TEST(ProcessLookupUnderLoad, ThousandsOfLookupsLeaveTheObjectCountsWhereTheyWere) {
  const std::string self = OwnFileName();
  // Both ways out of the walk: the early return on a match and the end of the list.
  ASSERT_TRUE(ProcessExists(self)) << self;
  ASSERT_FALSE(ProcessExists(kAgentProcessName)) << "an agent runs here; both paths are wanted";

  const ObjectCounts before = CountObjects();
  int found = 0;
  for (int i = 0; i < kLookups; ++i) {
    found += ProcessExists(self) ? 1 : 0;
    found += ProcessExists(kAgentProcessName) ? 1 : 0;
  }
  const ObjectCounts after = CountObjects();

  EXPECT_EQ(found, kLookups);
  EXPECT_EQ(after, before) << 2 * kLookups << " lookups";
  std::cout << 2 * kLookups << " lookups: " << before << " -> " << after << "\n";
}

}  // namespace
