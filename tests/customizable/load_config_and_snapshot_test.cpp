// Finding the design and its snapshot in a container: every failure gives the absent member it
// names, and the snapshot is paired by file name alone.
#include "customizable/load_config_and_snapshot.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "case_name.hpp"
#include "design_files.hpp"
#include "store/files.hpp"
#include "support/temp_store.hpp"

namespace orvane::customizable {
namespace {

using fixtures::designJSON;
using fixtures::snapshotJSON;
using testing::TempStore;

// The group's id and its location are separate arguments; both come from the same store here, and
// a later test pairs them differently.
ConfigAndSnapshot load(const TempStore& store) {
  return loadConfigAndSnapshot(store.group().id, store.group().location);
}

// One state of the container, with the members that must be present after loading from it.
struct StoreCase {
  const char* name;
  friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
  // Fills a new store; a builder that does nothing leaves it without a container.
  std::function<void(TempStore&)> build;
  bool config;
  bool snapshot;
};

class LoadFailures : public ::testing::TestWithParam<StoreCase> {};

TEST_P(LoadFailures, GiveTheAbsentMembersTheyName) {
  TempStore store;
  GetParam().build(store);
  const ConfigAndSnapshot loaded = load(store);
  EXPECT_EQ(loaded.config.has_value(), GetParam().config);
  EXPECT_EQ(loaded.snapshot.has_value(), GetParam().snapshot);
}

// The rows follow the order of loading: container, designs folder, design, snapshot. The
// snapshot's name comes from the design's id, so no design means no snapshot, even where a valid
// abc.json is present, as in NoConfigsDirectory and InvalidDesign. A bad snapshot, in turn, does
// not take the design away.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadFailures,
    ::testing::Values(
        StoreCase{"NoContainer", [](TempStore&) {}, false, false},
        StoreCase{"NoConfigsDirectory",
                  [](TempStore& s) { s.write("WidgetSnapshots/abc.json", snapshotJSON("abc")); },
                  false, false},
        StoreCase{"ConfigsIsAFile",
                  [](TempStore& s) { s.write("WidgetConfigs", designJSON("abc")); }, false, false},
        StoreCase{"EmptyConfigsDirectory",
                  [](TempStore& s) {
                    std::filesystem::create_directories(s.container() / "WidgetConfigs");
                  },
                  false, false},
        StoreCase{"OnlyOtherExtensions",
                  [](TempStore& s) {
                    // The extension must be exactly ".json": the match is case-sensitive, and
                    // neither a further suffix nor a longer extension counts.
                    s.write("WidgetConfigs/design.JSON", designJSON("abc"));
                    s.write("WidgetConfigs/design.json.bak", designJSON("abc"));
                    s.write("WidgetConfigs/design.jsonx", designJSON("abc"));
                  },
                  false, false},
        StoreCase{"FirstEntryIsADirectory",
                  [](TempStore& s) {
                    // The name fits but there is no file to read, so the result is the same as for
                    // no design.
                    std::filesystem::create_directories(s.container() / "WidgetConfigs/d.json");
                  },
                  false, false},
        StoreCase{"InvalidDesign",
                  [](TempStore& s) {
                    // A null cadence is not a number, and that one member makes the whole design
                    // invalid.
                    s.write("WidgetConfigs/d.json", designJSON("abc", "", "null"));
                    s.write("WidgetSnapshots/abc.json", snapshotJSON("abc"));
                  },
                  false, false},
        StoreCase{"SnapshotMissing",
                  [](TempStore& s) { s.write("WidgetConfigs/d.json", designJSON("abc")); }, true,
                  false},
        StoreCase{"SnapshotIsADirectory",
                  [](TempStore& s) {
                    s.write("WidgetConfigs/d.json", designJSON("abc"));
                    // The name the design asks for exists, but as a directory.
                    std::filesystem::create_directories(s.container() / "WidgetSnapshots/abc.json");
                  },
                  true, false},
        StoreCase{"SnapshotInvalid",
                  [](TempStore& s) {
                    s.write("WidgetConfigs/d.json", designJSON("abc"));
                    // A number where a string is expected in one list makes the whole snapshot
                    // absent, not just that list.
                    s.write("WidgetSnapshots/abc.json",
                            snapshotJSON("abc", R"("a":{"listItems":[1]})"));
                  },
                  true, false},
        StoreCase{"BothValid",
                  [](TempStore& s) {
                    s.write("WidgetConfigs/d.json", designJSON("abc"));
                    s.write("WidgetSnapshots/abc.json", snapshotJSON("abc"));
                  },
                  true, true}),
    fixtures::CaseName{});

TEST(LoadConfigAndSnapshot, OnlyTheJsonEntryIsACandidate) {
  TempStore store;
  // The two documents differ only in their ids, so the loaded id tells which file was read.
  store.write("WidgetConfigs/a.txt", designJSON("fromText"));
  store.write("WidgetConfigs/b.json", designJSON("fromJson"));
  const auto loaded = load(store);
  ASSERT_TRUE(loaded.config);
  EXPECT_EQ(loaded.config->id, "fromJson");
}

// Whichever candidate the directory lists first decides, even when it is invalid and another
// one is valid. The names are tried both ways round so that each order is met.
TEST(LoadConfigAndSnapshot, OnlyTheFirstListedCandidateIsRead) {
  // The language gives no order for directory entries. Swapping the names lets the valid file come
  // first in one round if the listing depends on names.
  for (const auto& [validName, invalidName] :
       {std::pair{"x.json", "y.json"}, std::pair{"y.json", "x.json"}}) {
    TempStore store;
    store.write(std::string("WidgetConfigs/") + validName, designJSON("good"));
    store.write(std::string("WidgetConfigs/") + invalidName, "{not json");
    // Asks for the listing itself instead of assuming an order; the expected result is then
    // derived from whichever file stands first.
    const auto listed = store::listJSONFiles(store.container() / "WidgetConfigs");
    ASSERT_EQ(listed.size(), 2u);
    const bool validFirst = listed.front().filename() == validName;
    const auto loaded = load(store);
    // If the invalid file is listed first, the config is absent: loading does not go on to the
    // next candidate.
    EXPECT_EQ(loaded.config.has_value(), validFirst) << "first listed: " << listed.front();
  }
}

TEST(LoadConfigAndSnapshot, SnapshotIsPairedByFileNameNotByConfigId) {
  TempStore store;
  store.write("WidgetConfigs/d.json", designJSON("abc"));
  // The file with the right name holds another configId, and the file with the right configId has
  // another name. Loading "somethingElse" shows that only the name counts.
  store.write("WidgetSnapshots/abc.json", snapshotJSON("somethingElse"));
  store.write("WidgetSnapshots/other.json", snapshotJSON("abc"));
  const auto loaded = load(store);
  ASSERT_TRUE(loaded.snapshot);
  EXPECT_EQ(loaded.snapshot->configId, "somethingElse");
}

TEST(LoadConfigAndSnapshot, OtherAppGroupsContainerIsNotRead) {
  TempStore store("group.one");
  store.write("WidgetConfigs/d.json", designJSON("abc"));
  // The location is the same in both calls and only the id differs, so the id takes part in
  // finding the container.
  EXPECT_FALSE(loadConfigAndSnapshot("group.two", store.group().location).config);
  EXPECT_TRUE(loadConfigAndSnapshot("group.one", store.group().location).config);
}

// A design id is outside input. Each of these would make "<id>.json" name a file outside the
// snapshots folder (or no plain file at all); a valid snapshot is put exactly where the naive
// path would lead, and must not be found.
struct UnsafeId {
  const char* name;
  std::string id;       // as it stands in the design's JSON text
  std::string planted;  // relative to the container
  friend void PrintTo(const UnsafeId& c, std::ostream* os) { *os << c.name; }
};

// Shares its name with the plain TESTs further down, apart from the Table prefix that the
// instantiated rows carry.
class UnsafeSnapshotIds : public ::testing::TestWithParam<UnsafeId> {};

TEST_P(UnsafeSnapshotIds, FindNoSnapshot) {
  TempStore store;
  store.write("WidgetConfigs/d.json", designJSON(GetParam().id));
  store.write("WidgetSnapshots/unrelated.json", snapshotJSON("unrelated"));
  store.write(GetParam().planted, snapshotJSON("planted"));
  const auto loaded = load(store);
  // The design must load; without it the snapshot would be absent anyway and the check below would
  // prove nothing.
  ASSERT_TRUE(loaded.config);
  EXPECT_FALSE(loaded.snapshot);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnsafeSnapshotIds,
    ::testing::Values(UnsafeId{"Empty", "", "WidgetSnapshots/.json"},
                      UnsafeId{"Dot", ".", "WidgetSnapshots/..json"},
                      UnsafeId{"DotDot", "..", "WidgetSnapshots/...json"},
                      UnsafeId{"ClimbsOut", "../Escaped", "Escaped.json"},
                      UnsafeId{"IntoSubfolder", "sub/abc", "WidgetSnapshots/sub/abc.json"},
                      UnsafeId{"TrailingSlash", "abc/", "WidgetSnapshots/abc/.json"},
                      UnsafeId{"NulCutsTheName", "a\\u0000b", "WidgetSnapshots/a"}),
    fixtures::CaseName{});

TEST(UnsafeSnapshotIds, AbsolutePathFindsNoSnapshot) {
  TempStore store;
  // Joining with std::filesystem's / drops the left side when the right side is absolute. With
  // this id a plain join would therefore lead straight to Outside.json in the container, where the
  // snapshot is planted.
  const auto outside = store.container() / "Outside";
  store.write("Outside.json", snapshotJSON("planted"));
  store.write("WidgetConfigs/d.json", designJSON(outside.string()));
  const auto loaded = load(store);
  ASSERT_TRUE(loaded.config);
  EXPECT_FALSE(loaded.snapshot);
}

// The counterpart to the rows above: ".." inside a longer name is not a path component, so the id
// still names a plain file in the snapshots folder.
TEST(UnsafeSnapshotIds, DotsInsideAPlainNameAreFine) {
  TempStore store;
  store.write("WidgetConfigs/d.json", designJSON("my.design..v2"));
  store.write("WidgetSnapshots/my.design..v2.json", snapshotJSON("x"));
  EXPECT_TRUE(load(store).snapshot);
}

}  // namespace
}  // namespace orvane::customizable
