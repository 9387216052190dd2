// The provider: placeholder without reading, one completion per call, and reload dates.
#include "customizable/widget_provider.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "case_name.hpp"
#include "design_files.hpp"
#include "support/temp_store.hpp"

namespace orvane::customizable {
namespace {

using fixtures::designJSON;
using fixtures::snapshotJSON;
using testing::TempStore;

// The environment's clock is fixed at this instant, so expected dates can be compared exactly
// without any tolerance.
const records::Date kNow = *records::parseRFC3339("2026-03-01T08:15:00Z");

// Ties the environment to the temporary container of one test, so tests do not see each other's
// files.
catalogue::HostEnvironment environment(const TempStore& store) {
  return catalogue::HostEnvironment{store.group(), catalogue::Clock::fixed(kNow)};
}

// The provider is given the store's own group id, the same one that environment passes along.
CustomizableWidgetProvider providerFor(const TempStore& store) {
  return CustomizableWidgetProvider{store.group().id};
}

CustomizableWidgetEntry snapshotOf(const TempStore& store) {
  // The callback captures these locals by reference, so this helper works only if the provider
  // completes before getSnapshot returns.
  int calls = 0;
  CustomizableWidgetEntry out;
  providerFor(store).getSnapshot({}, environment(store), [&](CustomizableWidgetEntry e) {
    ++calls;
    out = std::move(e);
  });
  // No call would leave a default entry and a second would overwrite the first; the count reports
  // either case instead of letting it pass as a result.
  EXPECT_EQ(calls, 1);
  return out;
}

// The counterpart of snapshotOf, with the same demand that the completion runs once and before the
// call returns.
catalogue::Timeline<CustomizableWidgetEntry> timelineOf(const TempStore& store) {
  int calls = 0;
  catalogue::Timeline<CustomizableWidgetEntry> out;
  providerFor(store).getTimeline({}, environment(store),
                                 [&](catalogue::Timeline<CustomizableWidgetEntry> t) {
                                   ++calls;
                                   out = std::move(t);
                                 });
  EXPECT_EQ(calls, 1);
  return out;
}

TEST(CustomizableWidgetProvider, PlaceholderReadsNothing) {
  TempStore store;
  // Both files are really there, so a placeholder that used them would have a design and a
  // snapshot; empty members therefore mean something.
  store.write("WidgetConfigs/d.json", designJSON("abc"));
  store.write("WidgetSnapshots/abc.json", snapshotJSON("abc"));
  const auto entry = providerFor(store).placeholder({}, environment(store));
  EXPECT_EQ(entry.date, kNow);
  EXPECT_FALSE(entry.config);
  EXPECT_FALSE(entry.snapshot);
}

TEST(CustomizableWidgetProvider, SnapshotAndTimelineCarryTheSameLiveEntry) {
  TempStore store;
  store.write("WidgetConfigs/d.json", designJSON("abc"));
  // The file is named after the design's id, not after the design's file d.json.
  store.write("WidgetSnapshots/abc.json", snapshotJSON("abc", R"("d":{"metricValue":"7"})"));
  const auto snapshot = snapshotOf(store);
  const auto timeline = timelineOf(store);
  ASSERT_EQ(timeline.entries.size(), 1u);
  // The loop holds both entries to the same expectations, so the gallery's snapshot and the
  // timeline cannot drift apart.
  for (const auto* entry : {&snapshot, &timeline.entries.front()}) {
    EXPECT_EQ(entry->date, kNow);
    ASSERT_TRUE(entry->config);
    EXPECT_EQ(entry->config->id, "abc");
    ASSERT_TRUE(entry->snapshot);
    EXPECT_EQ(entry->snapshot->sections.at("d").metricValue, "7");
  }
}

TEST(CustomizableWidgetProvider, ReadsTheContainerOfItsOwnAppGroup) {
  TempStore store("group.mine");
  store.write("WidgetConfigs/d.json", designJSON("abc"));
  catalogue::HostEnvironment env = environment(store);
  // The environment now names another group, while the design lies in the container of group.mine.
  // The entry has a design only if the provider goes by the id it was constructed with.
  env.appGroup.id = "group.someone.else";
  std::optional<CustomizableWidgetEntry> got;
  // No snapshot file was written, so the design is the only thing to look for.
  CustomizableWidgetProvider{"group.mine"}.getSnapshot({}, env, [&](auto e) { got = e; });
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->config);
}

struct CadenceCase {
  const char* name;
  friend void PrintTo(const CadenceCase& c, std::ostream* os) { *os << c.name; }
  // Kept as JSON text because it is pasted into the design file as it stands.
  std::optional<std::string> cadence;  // none: no design at all
  double expectedSeconds;
};

class ReloadDates : public ::testing::TestWithParam<CadenceCase> {};

TEST_P(ReloadDates, AreTheCadenceAfterTheRequest) {
  TempStore store;
  // The container exists even in the NoDesign case, which thus tests a missing design and not a
  // missing container.
  store.makeContainer();
  if (GetParam().cadence)
    store.write("WidgetConfigs/d.json", designJSON("abc", "", *GetParam().cadence));
  const auto timeline = timelineOf(store);
  ASSERT_EQ(timeline.entries.size(), 1u);
  EXPECT_EQ(timeline.entries.front().config.has_value(), GetParam().cadence.has_value());
  // The exact comparison works because kNow is a whole number of seconds, about 794 million, and
  // adding 0.25 to that loses nothing in a double.
  EXPECT_EQ(timeline.policy.after.sinceReference - kNow.sinceReference, GetParam().expectedSeconds);
}

// The cadence is applied as it stands, with no lower limit: 0 asks for a reload at the request
// itself and -120 gives a date two minutes before it. The hour, 3600 seconds, is used when there
// is no design.
INSTANTIATE_TEST_SUITE_P(Table, ReloadDates,
                         ::testing::Values(CadenceCase{"Cadence900", "900", 900},
                                           CadenceCase{"Zero", "0", 0},
                                           CadenceCase{"Negative", "-120", -120},
                                           CadenceCase{"Fraction", "0.25", 0.25},
                                           CadenceCase{"NoDesign", std::nullopt, 3600}),
                         fixtures::CaseName{});

// No cadence in a file can be NaN or infinite, but one made in code can; the reload date must
// stay a finite date either way.
TEST(ReloadDate, CadenceThatIsNotAFiniteNumberReloadsInAnHour) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The three values need separate trials: NaN fails every ordered comparison, so a check written
  // as a range could catch the infinities and still miss it.
  for (const double cadence : {std::nan(""), kInf, -kInf}) {
    CustomizableWidgetConfig config;
    config.refreshCadence = cadence;
    EXPECT_EQ(reloadDate(kNow, config), kNow.adding(3600)) << cadence;
  }
}

TEST(ReloadDate, LargestFiniteCadenceIsNotClamped) {
  CustomizableWidgetConfig config;
  // Near the top of the double range but still finite. The current time is far too small to change
  // it, so the sum is 1e308 itself; an upper limit on the cadence would give a smaller date.
  config.refreshCadence = 1e308;
  EXPECT_EQ(reloadDate(kNow, config).sinceReference, kNow.sinceReference + 1e308);
}

}  // namespace
}  // namespace orvane::customizable
