// The store watch on real folders: each change is noted where it happened, folders that appear
// or are replaced are watched from then on, lost events make every place suspect, and with the
// watch limit lowered the same changes are found by scanning.
#include "live/store_watch.hpp"

#include <gtest/gtest.h>

#include <boost/asio/thread_pool.hpp>
#include <fstream>

#include "live/store_cases.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using namespace std::chrono_literals;

// A watch on the loop whose changes pile up in `noted`.
class Watching {
 public:
  Watching(const store::AppGroup& group, std::optional<std::size_t> maxWatches)
      : watch_(loop_, pool_.get_executor(), watchedFolders(group),
               StoreWatchOptions{maxWatches, 50ms, 100ms},
               [this](const ChangeSet& changes) { noted.merge(changes); }) {
    watch_.start();
  }
  ~Watching() { watch_.stop(); }
  bool waitFor(const std::vector<Touched>& touched) {
    return runUntil(
        loop_, [&] { return notesAll(noted, touched); }, 20s);
  }
  bool waitForAnything() {
    return runUntil(
        loop_, [&] { return !noted.empty(); }, 20s);
  }
  bool scanning() const { return watch_.scanning(); }
  boost::asio::io_context& loop() { return loop_; }

  ChangeSet noted;

 private:
  boost::asio::io_context loop_;
  boost::asio::thread_pool pool_{1};
  StoreWatch watch_;
};

// With inotify, and scanning with the watch limit lowered to one watch.
struct Mode {
  const char* name;
  std::optional<std::size_t> maxWatches;
  friend void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }
};
class WatchNotes : public ::testing::TestWithParam<std::tuple<Mode, StoreCase>> {};

TEST_P(WatchNotes, WhatTheChangeTouchesAndKeepsWatchingAfterwards) {
  const auto& [mode, change] = GetParam();
  CaseStore store;
  change.arrange(store);
  ::testing::internal::CaptureStderr();
  Watching watching(store.group(), mode.maxWatches);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(watching.scanning(), mode.maxWatches.has_value());
  runFor(watching.loop(), 200ms);
  watching.noted = {};  // what falling back to scanning says at first

  change.act(store);
  // Whatever a change touches is noted; a change to nothing read is seen as nothing at all
  // once a later change is.
  const std::vector<Touched> marker{{StorePlace::widgetConfigs, "marker.json"}};
  if (change.touched.empty()) spill(store.container() / "WidgetConfigs" / "marker.json", "{}");
  const auto& expected = change.touched.empty() ? marker : change.touched;
  ASSERT_TRUE(watching.waitFor(expected));
  EXPECT_EQ(placesOf(watching.noted), placesOf(expected));
  EXPECT_FALSE(watching.noted.overflow);
  // An entry made, removed or renamed is told from one only written.
  for (const Touched& t : change.touched) {
    if (!t.name) continue;
    EXPECT_EQ(watching.noted.places[t.place].relinked.contains(*t.name),
              change.relinked.contains(*t.name))
        << *t.name;
  }

  // Still watching: the folder as it is now (the one renamed into place, say).
  runFor(watching.loop(), 100ms);
  watching.noted = {};
  change.then(store);
  EXPECT_TRUE(watching.waitFor(change.thenTouched));
}

INSTANTIATE_TEST_SUITE_P(Store, WatchNotes,
                         ::testing::Combine(::testing::Values(Mode{"inotify", std::nullopt},
                                                              Mode{"scanning", 1}),
                                            ::testing::ValuesIn(storeCases())),
                         [](const auto& testCase) {
                           return std::string(std::get<0>(testCase.param).name) + "_" +
                                  std::get<1>(testCase.param).name;
                         });

TEST(StoreWatch, TheContainerAndItsFoldersAppearingLateAreWatched) {
  orvane::testing::TempStore store;
  Watching watching(store.group(), std::nullopt);
  store.makeContainer();
  ASSERT_TRUE(watching.waitFor({{StorePlace::container, std::nullopt}}));
  watching.noted = {};
  fs::create_directories(store.container() / "Library" / "Preferences");
  ASSERT_TRUE(watching.waitFor({{StorePlace::library, std::nullopt}}));
  watching.noted = {};
  store.writeSuite({});
  ASSERT_TRUE(watching.waitFor({{StorePlace::preferences, "group.test.orvane.plist"}}));
  watching.noted = {};
  fs::create_directory(store.container() / "ToDo");
  ASSERT_TRUE(watching.waitFor({{StorePlace::toDo, std::nullopt}}));
  watching.noted = {};
  store.write("ToDo/a.json", "{}");
  EXPECT_TRUE(watching.waitFor({{StorePlace::toDo, "a.json"}}));
}

TEST(StoreWatch, TheStoreRootAppearingLateIsWatched) {
  TempFolder folder;
  store::AppGroup group;
  group.id = "group.test.orvane";
  group.location.root = folder.path() / "data" / "orvane" / "group-containers";
  group.location.standardDefaults = folder.path() / "config" / "standard.plist";
  Watching watching(group, std::nullopt);
  fs::create_directories(group.location.root / group.id / "NewsDigest");
  ASSERT_TRUE(watching.waitFor({{StorePlace::root, std::nullopt}}));
  runFor(watching.loop(), 200ms);
  watching.noted = {};
  spill(group.location.root / group.id / "NewsDigest" / "d.json", "{}");
  EXPECT_TRUE(watching.waitFor({{StorePlace::newsDigest, "d.json"}}));
}

TEST(StoreWatch, FallingBackToScanningIsSaidOnceOnStandardError) {
  CaseStore store;
  ::testing::internal::CaptureStderr();
  {
    Watching watching(store.group(), 3);
    spill(store.container() / "ToDo" / "a.json", "{}");
    ASSERT_TRUE(watching.waitFor({{StorePlace::toDo, "a.json"}}));
    spill(store.container() / "ToDo" / "b.json", "{}");
    ASSERT_TRUE(watching.waitFor({{StorePlace::toDo, "b.json"}}));
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("watch limit"), said.rfind("watch limit")) << said;
  EXPECT_NE(said.find("watch limit"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Each folder a link points into costs a watch: past a bound the store is scanned instead, and
// writes where the links point are still seen.
TEST(StoreWatch, LinksIntoTooManyFoldersAreScannedInstead) {
  CaseStore store;
  for (int i = 0; i < 65; ++i) {
    const std::string n = std::to_string(i);
    spill(store.outside.path() / n / "task.json", "{}");
    fs::create_symlink(store.outside.path() / n / "task.json",
                       store.container() / "ToDo" / ("linked-" + n + ".json"));
  }
  ::testing::internal::CaptureStderr();
  Watching watching(store.group(), std::nullopt);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(watching.scanning());
  EXPECT_NE(said.find("links"), std::string::npos) << said;
  runFor(watching.loop(), 200ms);
  watching.noted = {};
  spill(store.outside.path() / "30" / "task.json", "[1, 2]");
  EXPECT_TRUE(watching.waitFor({{StorePlace::toDo, "linked-30.json"}}));
}

TEST(StoreWatch, LostEventsMakeEveryPlaceSuspect) {
  // The queue is filled to the kernel's limit of queued events, which must be known and small
  // enough to fill in a moment.
  std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
  long limit = 0;
  if (!(limitFile >> limit)) {
    GTEST_SKIP() << "/proc/sys/fs/inotify/max_queued_events cannot be read, so the events it "
                    "takes to lose some are not known";
  }
  if (limit > 200000) {
    GTEST_SKIP() << "fs.inotify.max_queued_events is " << limit
                 << " here: making that many files to lose events takes too long (at most "
                    "200000 are made)";
  }
  CaseStore store;
  Watching watching(store.group(), std::nullopt);
  // The loop does not run, so the queue fills up and the kernel drops what does not fit.
  for (long i = 0; i <= limit; ++i) {
    std::ofstream(store.container() / "ToDo" / ("f" + std::to_string(i)));
  }
  ASSERT_TRUE(runUntil(
      watching.loop(), [&] { return watching.noted.overflow; }, 60s));
  EXPECT_EQ(kindsConcerned(watching.noted), std::nullopt);
  // And the watch goes on.
  runFor(watching.loop(), 200ms);
  watching.noted = {};
  spill(store.container() / "NewsDigest" / "after.json", "{}");
  EXPECT_TRUE(watching.waitFor({{StorePlace::newsDigest, "after.json"}}));
}

}  // namespace
}  // namespace orvane::live
