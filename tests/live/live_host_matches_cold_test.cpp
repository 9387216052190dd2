// Every placed widget, as the live host keeps it, is what the cold commands give on the same store
// with `--now` at its refresh moment: entry, reload date, tree, picture and taps.
#include <gtest/gtest.h>

#include "live/live_fixture.hpp"
#include "live/live_host.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;

class LiveMatchesCold : public ::testing::Test {
 protected:
  LiveOptions options() const {
    LiveOptions o;
    o.appGroup = store_.group();
    // All but still: every refresh lands on the start moment.
    o.clock = LiveClock::from(kSampleNow, 1e-6);
    o.layoutFile = store_.layoutFile();
    o.opener = "/nonexistent/opener";
    placeEveryFamily(o);
    return o;
  }

  SampleStore store_;
  boost::asio::io_context loop_;
};

TEST_F(LiveMatchesCold, EntryReloadDateTreeAndPictureOfEveryPlacement) {
  LiveHost host(loop_, options());
  bool ready = false;
  host.start([&] { ready = true; });
  ASSERT_TRUE(runUntil(loop_, [&] { return ready; }));
  const auto widgets = host.widgets();
  ASSERT_EQ(widgets.size(), 13u);
  TempFolder pictures;
  const auto svgOf = [&](const std::shared_ptr<const WidgetState>& w) {
    std::shared_ptr<const std::string> svg;
    host.svg(w, [&](std::shared_ptr<const std::string> s) { svg = std::move(s); });
    EXPECT_TRUE(runUntil(loop_, [&] { return svg != nullptr; }));
    return svg ? svg : std::make_shared<const std::string>();
  };
  for (const auto& w : widgets) {
    SCOPED_TRACE(w->id);
    EXPECT_EQ(w->version, 1u);
    const std::string family(catalogue::familyName(w->placement.family));
    const auto timeline =
        store_.cold(w->refreshedAt, {"timeline", w->placement.kind, "--family", family});
    EXPECT_EQ(timeline.out, "{\"entries\":[" + w->entryJson.text() + "],\"policy\":{\"after\":\"" +
                                records::formatRFC3339(w->reloadAt) + "\"}}\n");
    const auto view = store_.cold(
        w->refreshedAt, {"view", w->placement.kind, "--family", family, "--entry", "timeline"});
    EXPECT_EQ(view.out, w->viewJson + "\n");
    const auto png = pictures.path() / (w->id + ".png");
    const auto render =
        store_.cold(w->refreshedAt, {"render", w->placement.kind, "--family", family, "--entry",
                                     "timeline", "-o", png.string()});
    ASSERT_EQ(render.exitStatus, 0) << render.err;
    EXPECT_TRUE(slurp(png) == *w->png) << "the PNG differs from render's";
    EXPECT_EQ(svgOf(w)->rfind("<?xml", 0), 0u);
  }
}

}  // namespace
}  // namespace orvane::live
