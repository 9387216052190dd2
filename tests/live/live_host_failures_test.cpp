// A placement whose drawing or timeline request fails: it keeps what it shows, says why on
// standard error, holds up no other placement, and shows the store again once it works again.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <stdexcept>

#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using namespace std::chrono_literals;

// A digest newer than the sample's: both digest placements show it as their next version.
std::string digest(int n, const std::string& headline, const std::string& createdAt) {
  return R"({"id": "D0000000-0000-0000-0000-00000000000)" + std::to_string(n) +
         R"(", "headline": ")" + headline + R"(", "createdAt": ")" + createdAt +
         R"(", "sourceCount": 2})";
}

bool announced(const std::vector<Event>& events, const std::string& id, std::uint64_t version) {
  return std::any_of(events.begin(), events.end(), [&](const Event& e) {
    const auto* w = std::get_if<WidgetEvent>(&e);
    return w && w->id == id && w->version == version;
  });
}

TEST(LiveFailures, ADrawingThatFailsKeepsTheLastPictureUntilADrawingWorks) {
  const std::string id = "NewsDigestWidget-systemLarge";
  const std::string other = "NewsDigestWidget-systemMedium";
  std::atomic<bool> failing = false;
  std::atomic<int> failures = 0;
  LiveRun run([&](LiveOptions& o) {
    placeEveryFamily(o);
    o.drawProbe = [&](const std::string& drawn) {
      if (drawn != id || !failing) return;
      ++failures;
      throw std::runtime_error("the painter gave up");
    };
  });
  run.start();
  const auto first = run.widget(id);
  ASSERT_EQ(first->version, 1u);
  ASSERT_FALSE(first->png->empty());
  const std::string firstPng = *first->png;
  const fs::path digests = run.store.container() / "NewsDigest";

  failing = true;
  ::testing::internal::CaptureStderr();
  spill(digests / "digest-8.json", digest(8, "Late news", "2026-03-01T08:58:00Z"));
  // The other placement of the same widget reads the same change and draws it.
  const bool othersWentOn = run.until([&] { return failures >= 1 && run.version(other) == 2; });
  runFor(run.loop, 300ms);  // the failed drawing's answer reaches the loop
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(othersWentOn) << "failures " << failures << ", " << other << " at version "
                            << run.version(other);
  EXPECT_NE(said.find("cannot draw " + id + ": the painter gave up"), std::string::npos) << said;
  const auto kept = run.widget(id);
  EXPECT_EQ(kept->version, 1u);
  EXPECT_TRUE(*kept->png == firstPng)
      << "the picture shown changed (" << kept->png->size() << " bytes)";
  EXPECT_TRUE(kept->viewJson == first->viewJson) << "the tree shown is not its picture's";
  EXPECT_FALSE(announced(run.events, id, 2)) << "a version without pictures was announced";
  EXPECT_TRUE(announced(run.events, other, 2));

  failing = false;
  spill(digests / "digest-9.json", digest(9, "Later news", "2026-03-01T08:59:00Z"));
  ASSERT_TRUE(run.until([&] { return run.version(id) > 1; }));
  const auto drawn = run.widget(id);
  EXPECT_EQ(drawn->version, 2u) << "the version grows by one from the one shown";
  EXPECT_TRUE(announced(run.events, id, drawn->version));
  EXPECT_FALSE(*drawn->png == firstPng) << "the new version shows the old picture";
  EXPECT_NE(drawn->viewJson.find("Later news"), std::string::npos);
}

TEST(LiveFailures, ATimelineRequestThatFailsIsAskedAgain) {
  const std::string id = "NewsDigestWidget-systemLarge";
  std::atomic<bool> failing = false;
  std::atomic<int> failures = 0;
  LiveRun run([&](LiveOptions& o) {
    placeEveryFamily(o);
    o.refreshProbe = [&](const std::string& asked) {
      if (asked != id || !failing) return;
      ++failures;
      throw std::runtime_error("the store went away");
    };
  });
  run.start();
  ASSERT_EQ(run.version(id), 1u);

  failing = true;
  ::testing::internal::CaptureStderr();
  spill(run.store.container() / "NewsDigest" / "digest-8.json",
        digest(8, "Late news", "2026-03-01T08:58:00Z"));
  const bool failed = run.until([&] { return failures >= 1; });
  // Every request the change brings fails meanwhile; after this only a retry asks again, as the
  // store stays as it is and the clock all but stands still.
  runFor(run.loop, 500ms);
  failing = false;
  const bool shown = failed && run.until([&] { return run.version(id) == 2; });
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(failed);
  ASSERT_TRUE(shown) << said;
  EXPECT_NE(said.find("cannot refresh " + id + ": the store went away"), std::string::npos) << said;
  EXPECT_NE(run.widget(id)->viewJson.find("Late news"), std::string::npos);
  EXPECT_EQ(run.version("NewsDigestWidget-systemMedium"), 2u);
}

// A first timeline request that keeps failing holds back neither the start nor a layout change
// that adds the placement: after two seconds the widget's placeholder entry stands in, with its
// view and pictures, while the request is asked again; once it works, the store is shown.
struct FirstFailure {
  const char* name;
  catalogue::WidgetFamily family;
  bool added;  // by a layout change, else placed from the start (in the default layout)
};

std::ostream& operator<<(std::ostream& os, const FirstFailure& f) {
  return os << f.name;
}

class FirstTimelineFailing : public ::testing::TestWithParam<FirstFailure> {};

TEST_P(FirstTimelineFailing, ShowsThePlaceholderUntilARequestWorks) {
  const Placement placement{.kind = "ToDoFocusWidget", .family = GetParam().family};
  const std::string id = placement.id();
  const std::string family(catalogue::familyName(placement.family));
  std::atomic<bool> failing = true;
  std::atomic<int> failures = 0;
  LiveRun run([&](LiveOptions& o) {
    // Placed from the start, or not yet.
    spill(o.layoutFile, R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"})" +
                            std::string(GetParam().added ? "" : R"(, {"kind": "ToDoFocusWidget",
                                                  "family": "systemSmall"})") +
                            "]}");
    o.refreshProbe = [&](const std::string& asked) {
      if (asked != id || !failing) return;
      ++failures;
      throw std::runtime_error("the store went away");
    };
  });
  ::testing::internal::CaptureStderr();
  if (GetParam().added) {
    run.start();
    Layout layout = run.host->layout();
    layout.widgets.push_back(placement);
    EXPECT_EQ(run.change(layout), std::nullopt);
  } else {
    bool ready = false;
    run.host->start([&] { ready = true; });
    EXPECT_TRUE(run.until([&] { return ready; })) << "the start waits for the failing request";
  }
  const auto shown = run.widget(id);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(shown) << said;
  EXPECT_GE(failures, 2) << "shown before the request had failed for two seconds";
  const auto placeholder =
      run.store.cold(shown->refreshedAt, {"placeholder", "ToDoFocusWidget", "--family", family});
  // The placeholder's task gets a new id each time it is made.
  const std::regex uuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  EXPECT_EQ(std::regex_replace(placeholder.out, uuid, "ID"),
            std::regex_replace(shown->entryJson.text() + "\n", uuid, "ID"));
  const auto view = run.store.cold(shown->refreshedAt, {"view", "ToDoFocusWidget", "--family",
                                                        family, "--entry", "placeholder"});
  EXPECT_EQ(std::regex_replace(view.out, uuid, "ID"),
            std::regex_replace(shown->viewJson + "\n", uuid, "ID"));
  EXPECT_FALSE(shown->png->empty());
  EXPECT_NE(said.find("cannot refresh " + id + ": the store went away"), std::string::npos) << said;

  failing = false;
  ASSERT_TRUE(run.until([&] { return run.version(id) > shown->version; }));
  const auto live = run.widget(id);
  const auto timeline = run.store.cold(
      live->refreshedAt, {"view", "ToDoFocusWidget", "--family", family, "--entry", "timeline"});
  EXPECT_EQ(timeline.out, live->viewJson + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Placements, FirstTimelineFailing,
    ::testing::Values(
        FirstFailure{"placed_at_the_start", catalogue::WidgetFamily::systemSmall, false},
        FirstFailure{"added_by_a_change", catalogue::WidgetFamily::systemMedium, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace orvane::live
