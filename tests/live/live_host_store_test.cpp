// What the store's changes do to the placed widgets: a written feed file changes the feed's
// pictures and only the widgets that read it are asked again; with the watch limit lowered the
// host scans and still follows the store; previews are drawn once until a change concerns them.
#include <gtest/gtest.h>

#include <mutex>

#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;

const char* kNewFeedItem = R"({"id": "4F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11",
  "title": "Freshly written", "isFavorite": false, "createdAt": "2026-03-01T08:59:30Z"})";

TEST(LiveStore, AFeedFileWrittenIsShownAndOnlyTheFeedIsAskedAgain) {
  std::mutex mutex;
  std::map<std::string, int> requests;
  LiveRun run([&](LiveOptions& o) {
    placeEveryFamily(o);
    o.refreshProbe = [&](const std::string& id) {
      std::lock_guard lock(mutex);
      ++requests[id];
    };
  });
  run.start();
  const auto before = run.widget("FeedHighlightsWidget-systemMedium");
  {
    std::lock_guard lock(mutex);
    requests.clear();
  }
  spill(run.store.container() / "AIFeedWidgetSummaries" / "item-99.json", kNewFeedItem);
  ASSERT_TRUE(run.until([&] {
    return run.version("FeedHighlightsWidget-systemMedium") == 2 &&
           run.version("FeedHighlightsWidget-systemLarge") == 2;
  }));
  const auto after = run.widget("FeedHighlightsWidget-systemMedium");
  EXPECT_NE(after->viewJson.find("Freshly written"), std::string::npos);
  EXPECT_NE(*after->png, *before->png);
  std::lock_guard lock(mutex);
  for (const auto& [id, count] : requests) {
    EXPECT_TRUE(id.starts_with("FeedHighlightsWidget-")) << id << " was asked again";
  }
  for (const auto& w : run.host->widgets()) {
    if (!w->id.starts_with("FeedHighlightsWidget-")) {
      EXPECT_EQ(w->version, 1u) << w->id;
    }
  }
}

TEST(LiveStore, WithTheWatchLimitLoweredTheStoreIsStillFollowed) {
  ::testing::internal::CaptureStderr();
  {
    LiveRun run([](LiveOptions& o) {
      placeEveryFamily(o);
      o.maxWatches = 2;
    });
    run.start();
    spill(run.store.container() / "AIFeedWidgetSummaries" / "item-99.json", kNewFeedItem);
    EXPECT_TRUE(run.until([&] { return run.version("FeedHighlightsWidget-systemLarge") >= 2; }));
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("watch limit"), std::string::npos) << said;
}

TEST(LiveStore, APreviewIsTheSnapshotDrawnOnceUntilAChangeConcernsIt) {
  LiveRun run;
  run.start();
  const auto preview = [&](const std::string& id) {
    std::shared_ptr<const std::string> png;
    bool done = false;
    run.host->preview(id, [&](std::shared_ptr<const std::string> p) {
      png = std::move(p);
      done = true;
    });
    EXPECT_TRUE(run.until([&] { return done; }));
    return png;
  };
  const std::string id = "FeedHighlightsWidget-systemLarge";
  const auto first = preview(id);
  ASSERT_NE(first, nullptr);
  TempFolder folder;
  const auto cold =
      run.store.cold(kSampleNow, {"render", "FeedHighlightsWidget", "--family", "systemLarge",
                                  "--entry", "snapshot", "-o", (folder.path() / "p.png").string()});
  ASSERT_EQ(cold.exitStatus, 0) << cold.err;
  EXPECT_TRUE(*first == slurp(folder.path() / "p.png")) << "not the snapshot's picture";
  EXPECT_EQ(preview(id), first) << "drawn again without a change";
  // Not placed, but in the bundle: still previewed. Not in the bundle: none.
  ASSERT_EQ(run.change(Layout{}), std::nullopt);
  EXPECT_NE(preview("PipelineTriggerWidget-systemSmall"), nullptr);
  EXPECT_EQ(preview("FeedHighlightsWidget-systemSmall"), nullptr);
  EXPECT_EQ(preview("nothing"), nullptr);

  // A change elsewhere keeps it; a change to the feed draws it again.
  spill(run.store.container() / "ToDo" / "x.json", "{}");
  runFor(run.loop, std::chrono::milliseconds(300));
  EXPECT_EQ(preview(id), first);
  spill(run.store.container() / "AIFeedWidgetSummaries" / "item-99.json", kNewFeedItem);
  ASSERT_TRUE(run.until([&] { return *preview(id) != *first; }));
}

}  // namespace
}  // namespace orvane::live
