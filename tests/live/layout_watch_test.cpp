// The layout file edited by hand while the host runs: a valid edit is put in force with its
// layout event, an invalid one is told and changes nothing, and a change asked through the host
// right after a hand edit does not write over it.
#include <gtest/gtest.h>

#include "live/layout_file.hpp"
#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;
using catalogue::WidgetFamily;

const Layout kTwo{{{"ToDoFocusWidget", WidgetFamily::systemMedium},
                   {"AgentStatusWidget", WidgetFamily::systemSmall}}};
const std::string kTwoIds[] = {"ToDoFocusWidget-systemMedium", "AgentStatusWidget-systemSmall"};

// The ids of the last layout event, or none.
std::optional<std::vector<std::string>> lastLayoutEvent(const std::vector<Event>& events) {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (const auto* e = std::get_if<LayoutEvent>(&*it)) return e->ids;
  }
  return std::nullopt;
}

std::optional<std::string> layoutNotice(const LiveHost& host) {
  for (const Notice& n : host.notices()) {
    if (n.key == "layout-file") return n.text;
  }
  return std::nullopt;
}

// Whether the layout file's folder is there when the host starts: watched through inotify, or
// looked for until it appears.
class HandEdit : public ::testing::TestWithParam<bool> {};

TEST_P(HandEdit, IsPutInForceWithItsLayoutEvent) {
  LiveRun run([&](LiveOptions& o) {
    if (GetParam()) fs::create_directories(o.layoutFile.parent_path());
  });
  run.start();
  run.events.clear();
  spill(run.store.layoutFile(), layoutJson(kTwo));
  ASSERT_TRUE(run.until([&] { return run.host->layout() == kTwo; }));
  EXPECT_EQ(lastLayoutEvent(run.events),
            std::vector<std::string>(std::begin(kTwoIds), std::end(kTwoIds)));
  EXPECT_NE(run.widget(kTwoIds[0]), nullptr);
  EXPECT_EQ(run.widget("FeedHighlightsWidget-systemMedium"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Folder, HandEdit, ::testing::Values(true, false),
                         [](const auto& testCase) {
                           return testCase.param ? "there" : "made_later";
                         });

TEST(LayoutWatch, ABrokenHandEditIsToldAndChangesNothingUntilMended) {
  LiveRun run;
  run.start();
  ASSERT_EQ(run.change(kTwo), std::nullopt);
  run.events.clear();
  ::testing::internal::CaptureStderr();
  spill(run.store.layoutFile(),
        R"({"widgets": [{"kind": "WeatherWidget", "family": "systemSmall"}]})");
  const bool told = run.until([&] { return layoutNotice(*run.host).has_value(); });
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(told);
  EXPECT_NE(layoutNotice(*run.host)->find("WeatherWidget"), std::string::npos);
  EXPECT_NE(said.find("not a valid layout"), std::string::npos) << said;
  EXPECT_EQ(run.host->layout(), kTwo);
  EXPECT_EQ(lastLayoutEvent(run.events), std::nullopt);
  // A change through the host does not write over the person's edit.
  EXPECT_NE(run.change(Layout{}), std::nullopt);
  EXPECT_EQ(slurp(run.store.layoutFile()),
            R"({"widgets": [{"kind": "WeatherWidget", "family": "systemSmall"}]})");

  const Layout one{{{"NewsDigestWidget", WidgetFamily::systemLarge}}};
  spill(run.store.layoutFile(), layoutJson(one));
  ASSERT_TRUE(run.until([&] { return run.host->layout() == one; }));
  EXPECT_EQ(layoutNotice(*run.host), std::nullopt);
}

TEST(LayoutWatch, AChangeRightAfterAHandEditDoesNotLoseIt) {
  LiveRun run;
  run.start();
  ASSERT_EQ(run.change(kTwo), std::nullopt);
  const Layout edited{{{"PipelineTriggerWidget", WidgetFamily::systemSmall}}};
  spill(run.store.layoutFile(), layoutJson(edited));
  // At once, before the watch has said anything.
  const auto error = run.change(Layout{{{"CustomizableWidget", WidgetFamily::systemLarge}}});
  ASSERT_NE(error, std::nullopt);
  EXPECT_NE(error->find("changed by hand"), std::string::npos) << *error;
  ASSERT_TRUE(run.until([&] { return run.host->layout() == edited; }));
  runFor(run.loop, std::chrono::milliseconds(300));
  EXPECT_EQ(run.host->layout(), edited);
  EXPECT_EQ(parseLayout(slurp(run.store.layoutFile())), edited);
  // Once read, the next change is saved.
  ASSERT_EQ(run.change(kTwo), std::nullopt);
  EXPECT_EQ(parseLayout(slurp(run.store.layoutFile())), kTwo);
  runFor(run.loop, std::chrono::milliseconds(300));
  EXPECT_EQ(run.host->layout(), kTwo) << "its own save read back as a hand edit";
}

}  // namespace
}  // namespace orvane::live
