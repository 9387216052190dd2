// The scan the watch falls back to: two looks at the folders, and what differs between them.
#include "live/store_scan.hpp"

#include <gtest/gtest.h>

#include "live/store_cases.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;

class ScanFinds : public ::testing::TestWithParam<StoreCase> {};

TEST_P(ScanFinds, WhatTheChangeTouchesAndNothingElse) {
  CaseStore store;
  GetParam().arrange(store);
  // The folders are listed after `arrange` and used for every scan, so the scans differ only by
  // what `act` did.
  const auto folders = watchedFolders(store.group());
  const StoreScan before = scanStore(folders);
  // Two looks with no change between them must agree, or a scan would report changes in a store at
  // rest.
  EXPECT_TRUE(changesBetween(folders, before, scanStore(folders)).empty());
  GetParam().act(store);
  const ChangeSet changes = changesBetween(folders, before, scanStore(folders));
  EXPECT_TRUE(notesAll(changes, GetParam().touched));
  // With the check above this makes the match exact by place: for the case that touches nothing,
  // both sets are empty.
  EXPECT_EQ(placesOf(changes), placesOf(GetParam().touched));
}

INSTANTIATE_TEST_SUITE_P(Store, ScanFinds, ::testing::ValuesIn(storeCases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(StoreScan, TheContainerAppearingIsTheContainerItself) {
  orvane::testing::TempStore store;
  const auto folders = watchedFolders(store.group());
  // The first look is taken while the container does not exist, so an absent folder must be
  // scanned without failing.
  const StoreScan before = scanStore(folders);
  store.makeContainer();
  const ChangeSet changes = changesBetween(folders, before, scanStore(folders));
  EXPECT_TRUE(notesAll(changes, {{StorePlace::container, std::nullopt}}));
  EXPECT_EQ(kindsConcerned(changes), std::nullopt);
}

}  // namespace
}  // namespace orvane::live
