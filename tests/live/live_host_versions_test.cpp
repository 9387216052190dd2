// Versions: a refresh that gives the same tree and picture keeps the version, a thumbnail's
// pixels changing under the same tree make a new one, changes that come while a refresh runs end
// with the newest data shown, and an id's versions go on across its removal.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using catalogue::WidgetFamily;
using namespace std::chrono_literals;

TEST(LiveVersions, ARefreshWithTheSameTreeKeepsTheVersion) {
  LiveRun run(placeEveryFamily, 1);  // a clock at real speed, so each refresh has its own moment
  run.start();
  const auto before = run.widget("ToDoFocusWidget-systemMedium");
  const fs::path project = run.store.container() / "ToDo" / "project-home.json";
  spill(project, slurp(project));  // the same bytes again
  ASSERT_TRUE(run.until([&] {
    return run.widget("ToDoFocusWidget-systemMedium")->refreshedAt > before->refreshedAt;
  }));
  const auto after = run.widget("ToDoFocusWidget-systemMedium");
  EXPECT_EQ(after->version, 1u);
  EXPECT_EQ(after->viewJson, before->viewJson);
  EXPECT_EQ(after->png, before->png) << "drawn again for the same version";
  EXPECT_NE(after->entryJson.text(), before->entryJson.text())
      << "the entry is of the newer refresh";
}

TEST(LiveVersions, AThumbnailsPixelsChangingUnderTheSameTreeMakeANewVersion) {
  LiveRun run(placeEveryFamily);
  run.start();
  const std::string id = "FeedHighlightsWidget-systemLarge";
  const auto before = run.widget(id);
  const auto at = before->viewJson.find("\"file\":\"FeedThumbnails/");
  ASSERT_NE(at, std::string::npos) << "the sample's feed shows no thumbnail";
  const auto nameStart = before->viewJson.find('/', at) + 1;
  const std::string shown =
      before->viewJson.substr(nameStart, before->viewJson.find('"', nameStart) - nameStart);
  // Another thumbnail of the sample, of the same size but other pixels, under the shown name.
  const fs::path thumbnails = run.store.container() / "FeedThumbnails";
  const std::string other = shown == "chart-weekly.png" ? "digest-cover.png" : "chart-weekly.png";
  ASSERT_NE(slurp(thumbnails / other), slurp(thumbnails / shown));
  spill(thumbnails / shown, slurp(thumbnails / other));

  ASSERT_TRUE(run.until([&] { return run.version(id) == 2; }));
  const auto after = run.widget(id);
  EXPECT_EQ(after->viewJson, before->viewJson);
  EXPECT_NE(*after->png, *before->png);
  const auto announced = std::find_if(run.events.begin(), run.events.end(), [&](const Event& e) {
    const auto* w = std::get_if<WidgetEvent>(&e);
    return w && w->id == id && w->version == 2;
  });
  EXPECT_NE(announced, run.events.end());
}

TEST(LiveVersions, AChangeDuringARefreshIsFollowedByAnotherRefresh) {
  const std::string id = "ToDoFocusWidget-systemSmall";
  const auto project = [](const std::string& title) {
    return R"({"name": "Rush", "items": [{"id": "A0000000-0000-0000-0000-000000000001",
               "title": ")" +
           title + R"(", "priority": "Urgent", "status": "Active"}]})";
  };
  // The first request after start that has read the store waits until the test lets it go.
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false, held = false, release = false;
  LiveRun run([&](LiveOptions& o) {
    placeEveryFamily(o);
    o.refreshProbe = [&](const std::string& refreshed) {
      std::unique_lock lock(mutex);
      if (refreshed != id || !holding || held) return;
      held = true;
      changed.notify_all();
      changed.wait(lock, [&] { return release; });
    };
  });
  const auto letGo = [&] {
    {
      std::lock_guard lock(mutex);
      release = true;
    }
    changed.notify_all();
  };
  // Let go on every way out, or stopping the host would wait for the held request.
  const std::unique_ptr<void, std::function<void(void*)>> lettingGo(&run, [&](void*) { letGo(); });
  spill(run.store.container() / "ToDo" / "rush.json", project("Before"));
  run.start();
  {
    std::lock_guard lock(mutex);
    holding = true;
  }
  spill(run.store.container() / "ToDo" / "rush.json", project("During"));
  ASSERT_TRUE(run.until([&] {
    std::lock_guard lock(mutex);
    return held;
  }));
  // The request has read "During"; "After" comes while it is held.
  spill(run.store.container() / "ToDo" / "rush.json", project("After"));
  runFor(run.loop, 300ms);
  letGo();
  EXPECT_TRUE(
      run.until([&] { return run.widget(id)->viewJson.find("\"After\"") != std::string::npos; }));
  runFor(run.loop, 300ms);
  EXPECT_NE(run.widget(id)->viewJson.find("\"After\""), std::string::npos)
      << "an older result was put over the newer one";
}

TEST(LiveVersions, APlacementRemovedAndAddedAgainGoesOnFromItsLastVersion) {
  LiveRun run(placeEveryFamily);
  run.start();
  const std::string id = "NewsDigestWidget-systemLarge";
  // A digest newer than the sample's gives version 2.
  spill(run.store.container() / "NewsDigest" / "digest-9.json",
        R"({"id": "D0000000-0000-0000-0000-000000000009", "headline": "Late news",
            "createdAt": "2026-03-01T08:59:00Z", "sourceCount": 2})");
  ASSERT_TRUE(run.until(
      [&] { return run.version(id) == 2 && run.version("NewsDigestWidget-systemMedium") == 2; }));

  Layout without = run.host->layout();
  std::erase_if(without.widgets, [&](const Placement& p) { return p.id() == id; });
  ASSERT_EQ(run.change(without), std::nullopt);
  EXPECT_EQ(run.widget(id), nullptr);
  Layout with = without;
  with.widgets.push_back({"NewsDigestWidget", WidgetFamily::systemLarge});
  run.events.clear();
  ASSERT_EQ(run.change(with), std::nullopt);
  EXPECT_EQ(run.version(id), 3u);
  ASSERT_EQ(run.events.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<LayoutEvent>(run.events[0]));
  const auto* added = std::get_if<WidgetEvent>(&run.events[1]);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->id, id);
  EXPECT_EQ(added->version, 3u);
}

}  // namespace
}  // namespace orvane::live
