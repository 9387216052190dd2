// Taps: the URL under a point is what `tap --entry timeline` prints at the refresh moment, a point
// off the tile is refused, and the opener is started with the URL as its one argument, never
// waited for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>

#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using namespace std::chrono_literals;

std::string point(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

TEST(LiveTaps, AnswerWhatTheTapCommandPrints) {
  LiveRun run(placeEveryFamily);
  run.start();
  for (const char* id : {"PipelineTriggerWidget-systemMedium", "FeedHighlightsWidget-systemLarge",
                         "AgentStatusWidget-systemSmall", "CustomizableWidget-systemMedium"}) {
    SCOPED_TRACE(id);
    const auto w = run.widget(id);
    ASSERT_NE(w, nullptr);
    // Inside each link, and at the tile's corners and middle.
    std::vector<render::Point> points{
        {0, 0}, {w->size.width / 2, w->size.height / 2}, {w->size.width, w->size.height}};
    for (const render::TapRegion& r : w->taps) points.push_back({r.area.midX(), r.area.midY()});
    for (const render::Point& p : points) {
      SCOPED_TRACE(point(p.x) + "," + point(p.y));
      const auto live = run.host->tap(id, p.x, p.y);
      ASSERT_TRUE(live);
      const auto cold = run.store.cold(
          w->refreshedAt, {"tap", w->placement.kind, "--family",
                           std::string(catalogue::familyName(w->placement.family)), "--entry",
                           "timeline", "--at", point(p.x) + "," + point(p.y)});
      ASSERT_EQ(cold.exitStatus, 0) << cold.err;
      EXPECT_EQ(live->url ? *live->url + "\n" : "", cold.out);
      EXPECT_FALSE(live->opened);  // the opener does not exist
    }
  }
}

TEST(LiveTaps, APointOffTheTileIsRefusedAndAnIdNotPlacedHasNoAnswer) {
  LiveRun run;
  run.start();
  const std::string id = "AgentStatusWidget-systemSmall";  // 170 x 170
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{
           {-0.5, 10}, {10, -0.5}, {170.5, 10}, {10, 170.5}, {std::nan(""), 10}, {1e300, 1}}) {
    EXPECT_THROW(run.host->tap(id, x, y), OutsideTile) << x << "," << y;
  }
  EXPECT_TRUE(run.host->tap(id, 170, 170));
  EXPECT_EQ(run.host->tap("WeatherWidget-systemSmall", 1, 1), std::nullopt);
  Layout fewer{{{"ToDoFocusWidget", catalogue::WidgetFamily::systemSmall}}};
  ASSERT_EQ(run.change(fewer), std::nullopt);
  EXPECT_EQ(run.host->tap(id, 1, 1), std::nullopt);
}

// A script for an opener: it writes how many arguments it got and each one on its own line.
fs::path openerScript(const fs::path& folder, const std::string& body) {
  const fs::path script = folder / "opener";
  spill(script, "#!/bin/sh\n" + body);
  ::chmod(script.c_str(), 0755);
  return script;
}

TEST(LiveTaps, TheOpenerGetsTheUrlAsItsOneArgument) {
  TempFolder folder;
  const fs::path said = folder.path() / "said";
  LiveRun run([&](LiveOptions& o) {
    placeEveryFamily(o);
    o.opener =
        openerScript(folder.path(), "printf '%s\\n' \"$#\" \"$@\" > '" + said.string() + "'\n")
            .string();
  });
  run.start();
  const auto w = run.widget("PipelineTriggerWidget-systemMedium");
  ASSERT_FALSE(w->taps.empty());
  const render::TapRegion& first = w->taps.front();
  const auto tapped = run.host->tap(w->id, first.area.midX(), first.area.midY());
  ASSERT_TRUE(tapped && tapped->url);
  EXPECT_EQ(*tapped->url, first.url);
  EXPECT_NE(first.url.find("orvane://run-pipeline?name="), std::string::npos);
  EXPECT_TRUE(tapped->opened);
  ASSERT_TRUE(run.until([&] { return slurp(said).ends_with(first.url + "\n"); }));
  EXPECT_EQ(slurp(said), "1\n" + first.url + "\n");
}

TEST(LiveTaps, AnOpenerThatCannotBeStartedIsNotOpened) {
  LiveRun run([](LiveOptions& o) { o.opener = "orvane-no-such-opener"; });
  run.start();
  const auto tapped = run.host->tap("AgentStatusWidget-systemSmall", 85, 85);
  ASSERT_TRUE(tapped && tapped->url);
  EXPECT_EQ(*tapped->url, "orvane://agents");
  EXPECT_FALSE(tapped->opened);
}

TEST(LiveTaps, AnOpenerThatNeverEndsDoesNotStopTaps) {
  TempFolder folder;
  const fs::path pids = folder.path() / "pids";
  LiveRun run([&](LiveOptions& o) {
    o.opener = openerScript(folder.path(), "echo $$ >> '" + pids.string() + "'\nexec sleep 600\n")
                   .string();
  });
  run.start();
  for (int i = 0; i < 3; ++i) {
    const auto tapped = run.host->tap("AgentStatusWidget-systemSmall", 85, 85);
    ASSERT_TRUE(tapped);
    EXPECT_TRUE(tapped->opened);
  }
  EXPECT_TRUE(run.until([&] {
    const std::string started = slurp(pids);
    return std::count(started.begin(), started.end(), '\n') == 3;
  }));
  std::istringstream started(slurp(pids));
  for (pid_t pid; started >> pid;) ::kill(pid, SIGKILL);
}

}  // namespace
}  // namespace orvane::live
