// Taps: the URL under a point is what `tap --entry timeline` prints at the refresh moment, a point
// off the tile is refused, the opener is started with the URL as its one argument, and the answer
// says whether it opened the link (it started and did not fail), and why not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <csignal>

#include "live/live_fixture.hpp"
#include "live/opener.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using namespace std::chrono_literals;

std::string point(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Taps and runs the loop until the answer comes; none when `id` is not placed.
std::optional<TapResult> tapped(LiveRun& run, std::string_view id, double x, double y) {
  std::optional<TapResult> result;
  if (!run.host->tap(id, x, y, [&](TapResult r) { result = std::move(r); })) return std::nullopt;
  EXPECT_TRUE(run.until([&] { return result.has_value(); }));
  return result;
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
      const auto live = tapped(run, id, p.x, p.y);
      ASSERT_TRUE(live);
      const auto cold = run.store.cold(
          w->refreshedAt, {"tap", w->placement.kind, "--family",
                           std::string(catalogue::familyName(w->placement.family)), "--entry",
                           "timeline", "--at", point(p.x) + "," + point(p.y)});
      ASSERT_EQ(cold.exitStatus, 0) << cold.err;
      EXPECT_EQ(live->url ? *live->url + "\n" : "", cold.out);
      EXPECT_FALSE(live->opened);  // the opener does not exist
      EXPECT_EQ(live->reason.has_value(), live->url.has_value());
    }
  }
}

TEST(LiveTaps, APointOffTheTileIsRefusedAndAnIdNotPlacedHasNoAnswer) {
  LiveRun run;
  run.start();
  const std::string id = "AgentStatusWidget-systemSmall";  // 170 x 170
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{
           {-0.5, 10}, {10, -0.5}, {170.5, 10}, {10, 170.5}, {std::nan(""), 10}, {1e300, 1}}) {
    EXPECT_THROW(run.host->tap(id, x, y, [](TapResult) { ADD_FAILURE() << "answered"; }),
                 OutsideTile)
        << x << "," << y;
  }
  EXPECT_TRUE(tapped(run, id, 170, 170));
  EXPECT_EQ(tapped(run, "WeatherWidget-systemSmall", 1, 1), std::nullopt);
  Layout fewer{{{"ToDoFocusWidget", catalogue::WidgetFamily::systemSmall}}};
  ASSERT_EQ(run.change(fewer), std::nullopt);
  EXPECT_EQ(tapped(run, id, 1, 1), std::nullopt);
}

// A script for an opener: it writes how many arguments it got and each one on its own line.
fs::path openerScript(const fs::path& folder, const std::string& body) {
  const fs::path script = folder / "opener";
  // The first line names the shell that runs the body, and the mode set next lets the script be
  // started as a program.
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
  const auto tap = tapped(run, w->id, first.area.midX(), first.area.midY());
  ASSERT_TRUE(tap && tap->url);
  EXPECT_EQ(*tap->url, first.url);
  EXPECT_NE(first.url.find("orvane://run-pipeline?name="), std::string::npos);
  EXPECT_TRUE(tap->opened);
  EXPECT_EQ(tap->reason, std::nullopt);
  ASSERT_TRUE(run.until([&] { return slurp(said).ends_with(first.url + "\n"); }));
  EXPECT_EQ(slurp(said), "1\n" + first.url + "\n");
}

// How an opener does, and what the answer says of it.
struct OpenerCase {
  const char* name;
  std::string body;  // the opener script's; empty: a program that does not exist
  bool opened;
  std::string reason;  // what the reason ends with; empty: no reason
};
class OpenerOutcomes : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(OpenerOutcomes, AreWhatTheTapAnswers) {
  const OpenerCase& c = GetParam();
  TempFolder folder;
  std::string program = (folder.path() / "no-such-opener").string();
  if (!c.body.empty()) program = openerScript(folder.path(), c.body).string();
  LiveRun run([&](LiveOptions& o) { o.opener = program; });
  run.start();
  const auto tap = tapped(run, "AgentStatusWidget-systemSmall", 85, 85);
  ASSERT_TRUE(tap && tap->url);
  EXPECT_EQ(*tap->url, "orvane://agents");
  EXPECT_EQ(tap->opened, c.opened);
  if (c.reason.empty()) {
    EXPECT_EQ(tap->reason, std::nullopt);
  } else {
    ASSERT_TRUE(tap->reason);
    const std::string sentence =
        c.body.empty() ? "The program " + program + c.reason : program + c.reason;
    EXPECT_EQ(*tap->reason, sentence);
  }
}

INSTANTIATE_TEST_SUITE_P(
    LiveTaps, OpenerOutcomes,
    ::testing::Values(
        OpenerCase{"exits_0", "exit 0\n", true, ""},
        OpenerCase{"exits_3", "exit 3\n", false, " exited with status 3."},
        OpenerCase{"exits_late", "sleep 1\nexit 4\n", false, " exited with status 4."},
        OpenerCase{"killed", "kill -9 $$\n", false, " was ended by signal 9 (Killed)."},
        // Still running after two seconds: it opened something and stays.
        OpenerCase{"stays", "exec sleep 5\n", true, ""},
        OpenerCase{"missing", "", false, " could not be started: No such file or directory."}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(LiveTaps, AnOpenerThatNeverEndsDoesNotStopTaps) {
  TempFolder folder;
  const fs::path pids = folder.path() / "pids";
  LiveRun run([&](LiveOptions& o) {
    o.opener = openerScript(folder.path(), "echo $$ >> '" + pids.string() + "'\nexec sleep 600\n")
                   .string();
  });
  run.start();
  std::vector<std::optional<TapResult>> results(3);
  for (auto& result : results) {
    ASSERT_TRUE(run.host->tap("AgentStatusWidget-systemSmall", 85, 85,
                              [&result](TapResult r) { result = std::move(r); }));
  }
  // All three wait for the same two seconds, side by side.
  EXPECT_TRUE(run.until(
      [&] { return std::ranges::all_of(results, [](const auto& r) { return r.has_value(); }); }));
  for (const auto& result : results) EXPECT_TRUE(result && result->opened);
  EXPECT_TRUE(run.until([&] {
    const std::string started = slurp(pids);
    return std::count(started.begin(), started.end(), '\n') == 3;
  }));
  std::istringstream started(slurp(pids));
  for (pid_t pid; started >> pid;) ::kill(pid, SIGKILL);
}

// Ten openers within any one second, counted on a clock the test moves.
TEST(LiveTaps, AtMostTenOpenersStartWithinOneSecond) {
  StartWindow window(10);
  const auto t0 = StartWindow::Clock::time_point{} + 100s;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(window.take(t0 + i * 10ms)) << i;
  EXPECT_FALSE(window.take(t0 + 100ms));
  EXPECT_FALSE(window.take(t0 + 999ms));  // the first is still within the second
  EXPECT_TRUE(window.take(t0 + 1000ms));  // it has left it
  EXPECT_FALSE(window.take(t0 + 1005ms));
  EXPECT_TRUE(window.take(t0 + 1010ms));
  EXPECT_TRUE(window.take(t0 + 5s));  // a quiet while frees them all
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(window.take(t0 + 5s)) << i;
  EXPECT_FALSE(window.take(t0 + 5s));
}

TEST(LiveTaps, TheEleventhTapWithinASecondStartsNothing) {
  TempFolder folder;
  const fs::path started = folder.path() / "started";
  LiveRun run([&](LiveOptions& o) {
    o.opener = openerScript(folder.path(), "echo x >> '" + started.string() + "'\n").string();
  });
  run.start();
  int answered = 0;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(
        run.host->tap("AgentStatusWidget-systemSmall", 85, 85, [&](TapResult) { ++answered; }));
  }
  EXPECT_THROW(run.host->tap("AgentStatusWidget-systemSmall", 85, 85,
                             [](TapResult) { ADD_FAILURE() << "answered"; }),
               TooManyTaps);
  // A tap with nothing to open starts nothing, so it is not limited.
  EXPECT_TRUE(tapped(run, "CustomizableWidget-systemSmall", 10, 10));
  EXPECT_TRUE(run.until([&] { return answered == 10; }));
  const std::string lines = slurp(started);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 10);
}

}  // namespace
}  // namespace orvane::live
