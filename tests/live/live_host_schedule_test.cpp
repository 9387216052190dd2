// The live host asks a placement's timeline again when its clock reaches the reload date, also
// when the clock gets there without the steady clock (a sleep, the time set), and a reload date
// at or before the request waits a second of real time.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <regex>

#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using namespace std::chrono_literals;

// Counts the timeline requests of each placement.
struct Requests {
  std::mutex mutex;
  std::map<std::string, int> counts;
  std::function<void(const std::string&)> probe() {
    return [this](const std::string& id) {
      std::lock_guard lock(mutex);
      ++counts[id];
    };
  }
  int of(const std::string& id) {
    std::lock_guard lock(mutex);
    return counts[id];
  }
};

TEST(LiveSchedule, TheReloadDateBringsTheNextRequest) {
  Requests requests;
  // Five minutes of this clock pass in 3 ms: the agent widget's reload date comes at once.
  LiveRun run([&](LiveOptions& o) { o.refreshProbe = requests.probe(); }, 100000);
  run.start();
  const std::string id = "AgentStatusWidget-systemSmall";
  const auto first = run.widget(id);
  EXPECT_EQ(first->reloadAt, first->refreshedAt.adding(300));
  ASSERT_TRUE(run.until([&] { return requests.of(id) >= 2 && run.widget(id) != first; }));
  EXPECT_GE(run.widget(id)->refreshedAt, first->reloadAt);
}

TEST(LiveSchedule, AReloadDateTheClockSkipsPastIsActedOnAtTheNextLook) {
  Requests requests;
  const auto stepped = std::make_shared<std::atomic<double>>(0);
  LiveRun run([&](LiveOptions& o) {
    o.refreshProbe = requests.probe();
    o.clock = LiveClock::from(kSampleNow, 1, stepped);
    o.clockCheck = 100ms;
  });
  run.start();
  const std::string id = "AgentStatusWidget-systemSmall";
  const auto first = run.widget(id);
  ASSERT_EQ(first->reloadAt, first->refreshedAt.adding(300));
  const int before = requests.of(id);
  // The machine wakes from a six-minute sleep: the clock shows the reload date passed, while
  // the real wait armed for it has five minutes left.
  *stepped = 360;
  ASSERT_TRUE(run.until([&] { return requests.of(id) > before && run.widget(id) != first; }));
  EXPECT_GE(run.widget(id)->refreshedAt, first->reloadAt);
}

TEST(LiveSchedule, AReloadDateAtTheRequestIsAskedForAtMostOnceASecond) {
  Requests requests;
  LiveRun run(
      [&](LiveOptions& o) {
        placeEveryFamily(o);
        o.refreshProbe = requests.probe();
      },
      1);
  const fs::path config = run.store.container() / "WidgetConfigs" / "morning-briefing.json";
  spill(config, std::regex_replace(slurp(config), std::regex("\"refreshCadence\": 900"),
                                   "\"refreshCadence\": 0"));
  const auto began = std::chrono::steady_clock::now();
  run.start();
  const std::string id = "CustomizableWidget-systemLarge";
  const auto first = run.widget(id);
  EXPECT_EQ(first->reloadAt, first->refreshedAt);
  ASSERT_TRUE(run.until([&] { return requests.of(id) >= 3; }));
  runFor(run.loop, 1500ms);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LE(requests.of(id), static_cast<int>(seconds) + 1);
}

}  // namespace
}  // namespace orvane::live
