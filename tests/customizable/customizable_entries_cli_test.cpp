// The customizable widget's entries and timelines through the command-line host.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <string>
#include <vector>

#include "case_name.hpp"
#include "design_files.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"

namespace orvane::customizable {
namespace {

using fixtures::designJSON;
using fixtures::snapshotJSON;
using testing::TempStore;

// Passed as --now, so dates in the output can be compared as exact text.
constexpr const char* kNow = "2026-03-01T08:15:00Z";

// Runs one command against the store; the output must be one JSON document.
simdjson::dom::element run(const TempStore& store, const std::vector<std::string>& command,
                           simdjson::dom::parser& parser) {
  // The store, group and clock options come first, then the command with its own options.
  std::vector<std::string> args{
      "--store", store.root().string(), "--app-group", store.group().id, "--now", kNow};
  args.insert(args.end(), command.begin(), command.end());
  const auto result = testing::runHostProgram(args);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(result.err.empty()) << result.err;
  // The returned element points into memory owned by the parser. The caller therefore supplies the
  // parser, must keep it alive while reading the element, and loses the element if the same parser
  // parses again.
  simdjson::dom::element root;
  EXPECT_EQ(parser.parse(result.out).get(root), simdjson::SUCCESS) << result.out;
  return root;
}

// Writes a design and the snapshot that belongs to it. The snapshot is named after the design's
// id, "abc", not after the file design.json. The cadence is JSON text, so a row can pass any
// spelling of a number.
void writeDesign(TempStore& store, const std::string& cadence = "900") {
  store.write(
      "WidgetConfigs/design.json",
      designJSON("abc", R"({"id":"s1","type":"bulletList","dataSourceId":"d","maxItems":2})",
                 cadence));
  store.write("WidgetSnapshots/abc.json",
              snapshotJSON("abc", R"("d":{"listItems":["a","b"],"countdownTarget":86400})"));
}

TEST(CustomizableEntriesCli, SnapshotWritesTheRecordsWithDatesAsSeconds) {
  TempStore store;
  writeDesign(store);
  simdjson::dom::parser parser;
  const auto entry = run(store, {"snapshot", "CustomizableWidget", "--preview"}, parser);
  EXPECT_EQ(std::string_view(entry["date"]), kNow);
  // A member without a value is left out of the output, not written as null, so its absence is
  // checked through the lookup error.
  EXPECT_EQ(entry["configuration"].error(), simdjson::NO_SUCH_FIELD);
  const auto config = entry["config"];
  EXPECT_EQ(std::string_view(config["id"]), "abc");
  EXPECT_EQ(double(config["refreshCadence"]), 900);
  EXPECT_EQ(std::string_view(config["colorScheme"]["background"]), "#102030");
  const auto section = config["sections"].at(0);
  EXPECT_EQ(int64_t(section["maxItems"]), 2);
  EXPECT_EQ(section["label"].error(), simdjson::NO_SUCH_FIELD);
  const auto snapshot = entry["snapshot"];
  // The entry's own date is ISO text, but dates inside the records stay plain numbers, just as the
  // files hold them: 1000 here and 86400 below.
  EXPECT_EQ(double(snapshot["lastRefreshed"]), 1000);
  EXPECT_EQ(double(snapshot["sections"]["d"]["countdownTarget"]), 86400);
  EXPECT_EQ(std::string_view(snapshot["sections"]["d"]["listItems"].at(1)), "b");
}

// One cadence and the reload time it must lead to, counted from kNow.
struct ReloadCase {
  const char* name;
  friend void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }
  std::optional<std::string> cadence;  // none: no design
  const char* after;
};

class CustomizableTimelineCli : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(CustomizableTimelineCli, AsksForAReloadAfterTheCadence) {
  TempStore store;
  // The container is made even for the row without a design, so that row tests an empty container
  // and not a missing one.
  store.makeContainer();
  if (GetParam().cadence) writeDesign(store, *GetParam().cadence);
  simdjson::dom::parser parser;
  const auto timeline = run(store, {"timeline", "CustomizableWidget"}, parser);
  const simdjson::dom::array entries = timeline["entries"];
  ASSERT_EQ(entries.size(), 1u);
  // The entry carries a config exactly when a design was written; without one there is still a
  // single entry.
  EXPECT_EQ(entries.at(0)["config"].error() == simdjson::SUCCESS, GetParam().cadence.has_value());
  EXPECT_EQ(std::string_view(timeline["policy"]["after"]), GetParam().after);
}

// From 08:15:00, 900 seconds give 08:30:00 and 0 gives the same instant. A negative cadence is not
// clamped: -60 gives 08:14:00. A fraction survives as milliseconds, and 1e308 is held at the last
// millisecond of the year 9999, the end of four-digit years. Without a design the reload comes
// after one hour.
INSTANTIATE_TEST_SUITE_P(
    Table, CustomizableTimelineCli,
    ::testing::Values(ReloadCase{"Cadence900", "900", "2026-03-01T08:30:00Z"},
                      ReloadCase{"Zero", "0", "2026-03-01T08:15:00Z"},
                      ReloadCase{"Negative", "-60", "2026-03-01T08:14:00Z"},
                      ReloadCase{"Fraction", "0.25", "2026-03-01T08:15:00.250Z"},
                      ReloadCase{"BeyondYear9999", "1e308", "9999-12-31T23:59:59.999Z"},
                      ReloadCase{"NoDesign", std::nullopt, "2026-03-01T09:15:00Z"}),
    fixtures::CaseName{});

TEST(CustomizableEntriesCli, PlaceholderIgnoresTheStore) {
  TempStore store;
  writeDesign(store);
  simdjson::dom::parser parser;
  const auto entry = run(store, {"placeholder", "CustomizableWidget"}, parser);
  const simdjson::dom::object object = entry;
  // The date is the only member, although a readable design and snapshot are in the store.
  EXPECT_EQ(object.size(), 1u);
  EXPECT_EQ(std::string_view(entry["date"]), kNow);
}

TEST(CustomizableEntriesCli, EveryFamilyGetsTheSameEntry) {
  TempStore store;
  writeDesign(store);
  std::string first;
  for (const char* family : {"systemSmall", "systemMedium", "systemLarge"}) {
    const auto result = testing::runHostProgram({"--store", store.root().string(), "--app-group",
                                                 store.group().id, "--now", kNow, "snapshot",
                                                 "CustomizableWidget", "--family", family});
    EXPECT_EQ(result.exitStatus, 0) << family << result.err;
    // The first family's output becomes the reference. The comparison is on the raw text, so even
    // a change in member order between families would fail.
    if (first.empty()) first = result.out;
    EXPECT_EQ(result.out, first) << family;
  }
}

// Bad files are absorbed: the command succeeds with the members it could read.
TEST(CustomizableEntriesCli, InvalidSnapshotLeavesTheDesign) {
  // lastRefreshed is ISO text here where snapshotJSON writes a number. That one member makes the
  // whole snapshot absent, while the design is still delivered and run still sees exit status 0
  // and no error output.
  TempStore store;
  store.write("WidgetConfigs/design.json", designJSON("abc"));
  store.write("WidgetSnapshots/abc.json",
              R"({"configId":"abc","sections":{},"lastRefreshed":"2026-01-01T00:00:00Z"})");
  simdjson::dom::parser parser;
  const auto entry = run(store, {"snapshot", "CustomizableWidget"}, parser);
  EXPECT_EQ(entry["config"].error(), simdjson::SUCCESS);
  EXPECT_EQ(entry["snapshot"].error(), simdjson::NO_SUCH_FIELD);
}

}  // namespace
}  // namespace orvane::customizable
