// Layout changes: saved first, the added placements refreshed, then put in force and announced;
// a change that cannot be saved changes nothing; an invalid layout file stops the host from
// starting and is left as it is; the PNG folder follows the placements.
#include <gtest/gtest.h>

#include "live/layout_file.hpp"
#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using catalogue::WidgetFamily;

// The order of the two matters: layouts, shown ids and the layout event are compared as sequences,
// not as sets.
const Layout kTwo{{{"AgentStatusWidget", WidgetFamily::systemSmall},
                   {"ToDoFocusWidget", WidgetFamily::systemMedium}}};

// Keeps the layout's order, so comparing with its result checks the order of the placements as
// well as which ones there are.
std::vector<std::string> idsOf(const Layout& layout) {
  std::vector<std::string> ids;
  for (const Placement& p : layout.widgets) ids.push_back(p.id());
  return ids;
}

TEST(LiveLayout, AnAddedPlacementIsSavedRefreshedThenAnnounced) {
  // The layout file is written while the options are being set, so the host finds it and starts
  // with these two placements.
  LiveRun run([](LiveOptions& o) { saveLayoutFile(o.layoutFile, kTwo); });
  run.start();
  EXPECT_EQ(run.host->layout(), kTwo);
  EXPECT_EQ(run.host->widgets().size(), 2u);
  // Drops what the start announced; the count of two further down is then of the change's events
  // alone.
  run.events.clear();

  Layout three = kTwo;
  // Put between the two others, so that a host which merely appended new placements would fail the
  // order checks below.
  three.widgets.insert(three.widgets.begin() + 1,
                       {"CustomizableWidget", WidgetFamily::systemLarge});
  bool done = false;
  run.host->changeLayout(three, [&](std::optional<std::string> error) {
    EXPECT_EQ(error, std::nullopt);
    done = true;
  });
  // The loop has not run since the call, so the change is still pending and the old layout must be
  // what the host shows.
  EXPECT_EQ(run.widget("CustomizableWidget-systemLarge"), nullptr) << "in force before saved";
  ASSERT_TRUE(run.until([&] { return done; }));

  EXPECT_EQ(loadLayoutFile(run.store.layoutFile()), three);
  EXPECT_EQ(run.host->layout(), three);
  std::vector<std::string> shown;
  for (const auto& w : run.host->widgets()) shown.push_back(w->id);
  EXPECT_EQ(shown, idsOf(three));
  // One event for the layout and one for the added widget at its first version: the two placements
  // that stay are not announced again.
  ASSERT_EQ(run.events.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<LayoutEvent>(run.events[0]));
  EXPECT_EQ(std::get<LayoutEvent>(run.events[0]).ids, idsOf(three));
  ASSERT_TRUE(std::holds_alternative<WidgetEvent>(run.events[1]));
  EXPECT_EQ(std::get<WidgetEvent>(run.events[1]).id, "CustomizableWidget-systemLarge");
  EXPECT_EQ(std::get<WidgetEvent>(run.events[1]).version, 1u);
}

TEST(LiveLayout, AChangeThatCannotBeSavedLeavesTheOldLayoutInForce) {
  TempFolder folder;
  // A plain file stands where the layout's folder should be, so the save fails whatever rights the
  // test runs with.
  spill(folder.path() / "not-a-folder", "x");
  const fs::path file = folder.path() / "not-a-folder" / "layout.json";
  LiveRun run([&](LiveOptions& o) { o.layoutFile = file; });
  run.start();
  const Layout before = run.host->layout();
  run.events.clear();
  const auto error = run.change(kTwo);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
  EXPECT_EQ(run.host->layout(), before);
  EXPECT_EQ(run.host->widgets().size(), before.widgets.size());
  EXPECT_TRUE(run.events.empty());
}

TEST(LiveLayout, ChangesAreAppliedOneAtATimeInTheOrderAsked) {
  LiveRun run;
  run.start();
  const Layout one{{{"NewsDigestWidget", WidgetFamily::systemLarge}}};
  std::vector<int> finished;
  // Both changes are asked for before the loop runs again. A failed one would record a negative
  // number, so {1, 2} proves the order and that both succeeded.
  run.host->changeLayout(kTwo, [&](auto error) { finished.push_back(error ? -1 : 1); });
  run.host->changeLayout(one, [&](auto error) { finished.push_back(error ? -2 : 2); });
  ASSERT_TRUE(run.until([&] { return finished.size() == 2; }));
  EXPECT_EQ(finished, (std::vector<int>{1, 2}));
  EXPECT_EQ(run.host->layout(), one);
  EXPECT_EQ(loadLayoutFile(run.store.layoutFile()), one);
  // A layout with an unknown widget is refused by the call itself, not through the callback, which
  // is why an empty callback will do here.
  EXPECT_THROW(run.host->changeLayout(Layout{{{"WeatherWidget", WidgetFamily::systemSmall}}}, {}),
               LayoutError);
}

TEST(LiveLayout, AnInvalidLayoutFileStopsTheHostAndIsLeftAsItIs) {
  SampleStore store;
  // Well-formed JSON with a known widget: it is the family that makes this layout invalid.
  const std::string text =
      R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemLarge"}]})";
  spill(store.layoutFile(), text);
  boost::asio::io_context loop;
  LiveOptions o;
  o.appGroup = store.group();
  o.layoutFile = store.layoutFile();
  // The constructor already throws, so no start is needed to find the error.
  EXPECT_THROW(LiveHost(loop, o), LayoutError);
  EXPECT_EQ(slurp(store.layoutFile()), text);
}

// Sorted because a directory is iterated in no particular order. The iterator throws when the
// folder is missing, so a caller that may come too early checks that it exists first.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LiveLayout, ThePngFolderHoldsThePictureOfEveryPlacedWidgetAndNothingElse) {
  TempFolder folder;
  const fs::path pngs = folder.path() / "pngs";
  LiveRun run([&](LiveOptions& o) {
    placeEveryFamily(o);
    o.pngDir = pngs;
  });
  run.start();
  std::vector<std::string> expected;
  for (const auto& w : run.host->widgets()) expected.push_back(w->id + ".png");
  std::sort(expected.begin(), expected.end());
  // The whole listing is compared, so a leftover or temporary file fails this as much as a missing
  // picture does.
  ASSERT_TRUE(run.until([&] { return fs::exists(pngs) && filesIn(pngs) == expected; }));
  for (const auto& w : run.host->widgets()) {
    // Compared inside EXPECT_TRUE so that a failure names the widget instead of printing the bytes
    // of two pictures.
    EXPECT_TRUE(slurp(pngs / (w->id + ".png")) == *w->png) << w->id;
  }

  // A new version replaces the picture; a placement taken away takes its picture along.
  spill(run.store.container() / "ToDo" / "new.json",
        R"({"name": "New", "items": [{"id": "A0000000-0000-0000-0000-000000000001",
            "title": "Water the plants", "priority": "Urgent", "status": "Active"}]})");
  ASSERT_TRUE(run.until([&] { return run.version("ToDoFocusWidget-systemMedium") == 2; }));
  const auto todo = run.widget("ToDoFocusWidget-systemMedium");
  // Waited for separately, as the new version can be visible in the host before its picture is in
  // the folder.
  EXPECT_TRUE(run.until([&] { return slurp(pngs / (todo->id + ".png")) == *todo->png; }));
  ASSERT_EQ(run.change(kTwo), std::nullopt);
  EXPECT_TRUE(run.until([&] {
    return filesIn(pngs) == std::vector<std::string>{"AgentStatusWidget-systemSmall.png",
                                                     "ToDoFocusWidget-systemMedium.png"};
  }));
}

}  // namespace
}  // namespace orvane::live
