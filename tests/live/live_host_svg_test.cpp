// The SVG of a version is drawn when it is first asked for, from that version's tree: asked after
// newer versions came, it is still the one `render --format svg` gives for its moment and store.
#include <gtest/gtest.h>

#include <regex>

#include "live/live_fixture.hpp"

namespace orvane::live {
namespace {

using namespace fixtures;

std::string project(const std::string& title) {
  return R"({"name": "Rush", "items": [{"id": "A0000000-0000-0000-0000-000000000001",
             "title": ")" +
         title + R"(", "priority": "Urgent", "status": "Active"}]})";
}

// The SVG with cairo's surface number, which counts the surfaces a process made, taken out.
std::string unnumbered(const std::string& svg) {
  return std::regex_replace(svg, std::regex(R"(id="surface\d+")"), R"(id="surface")");
}

// Asks the host for `state`'s SVG and runs the loop until it comes.
std::shared_ptr<const std::string> svgOf(LiveRun& run,
                                         const std::shared_ptr<const WidgetState>& state) {
  std::shared_ptr<const std::string> svg;
  bool answered = false;
  run.host->svg(state, [&](std::shared_ptr<const std::string> s) {
    svg = std::move(s);
    answered = true;
  });
  EXPECT_TRUE(run.until([&] { return answered; }));
  return svg;
}

TEST(LiveSvg, IsTheVersionsOwnWhenAskedAfterNewerOnesCame) {
  const std::string id = "ToDoFocusWidget-systemMedium";
  LiveRun run(placeEveryFamily);
  const fs::path file = run.store.container() / "ToDo" / "rush.json";
  spill(file, project("First"));
  run.start();
  const auto first = run.widget(id);
  ASSERT_NE(first, nullptr);
  const auto cold = [&](const WidgetState& w) {
    const auto render =
        run.store.cold(w.refreshedAt, {"render", "ToDoFocusWidget", "--family", "systemMedium",
                                       "--entry", "timeline", "--format", "svg", "-o", "-"});
    EXPECT_EQ(render.exitStatus, 0) << render.err;
    return unnumbered(render.out);
  };
  const std::string firstCold = cold(*first);

  spill(file, project("Second"));
  ASSERT_TRUE(run.until([&] { return run.version(id) > first->version; }));
  const auto second = run.widget(id);
  const std::string secondCold = cold(*second);
  ASSERT_NE(firstCold, secondCold);

  // The first version's SVG, asked for only now, is drawn from its own tree.
  const auto firstSvg = svgOf(run, first);
  ASSERT_NE(firstSvg, nullptr);
  EXPECT_TRUE(unnumbered(*firstSvg) == firstCold) << "not the first version's SVG";
  const auto secondSvg = svgOf(run, second);
  ASSERT_NE(secondSvg, nullptr);
  EXPECT_TRUE(unnumbered(*secondSvg) == secondCold) << "not the second version's SVG";
  // Drawn once: asked again, the same bytes.
  EXPECT_EQ(svgOf(run, second), secondSvg);
}

}  // namespace
}  // namespace orvane::live
