// Where taps lead: a table of points on each widget and family and the URL each opens, and the
// order in which tap regions are tried.
#include <gtest/gtest.h>

#include "views/builder.hpp"
#include "widget_fixture.hpp"

namespace orvane::render {
namespace {

using namespace testing;
using catalogue::AnyEntry;

const std::vector<std::string> kThreePipelines{"Daily Summarizer", "Inbox Zero",
                                               "Research & Report"};
const std::string kDaily = "orvane://run-pipeline?name=Daily%20Summarizer";
const std::string kInbox = "orvane://run-pipeline?name=Inbox%20Zero";
// Spaces become %20 and the ampersand %26; left bare, the ampersand would end the name and begin
// another query parameter.
const std::string kResearch = "orvane://run-pipeline?name=Research%20%26%20Report";

struct TapCase {
  // Doubles as the test's name suffix, which gtest requires to be unique and made of letters,
  // digits and underscores.
  std::string name;
  std::string kind;
  WidgetFamily family;
  AnyEntry entry;
  // In points from the tile's top left corner, margins included.
  Point at;
  // nullopt when a tap at that point opens nothing.
  std::optional<std::string> opens;
};

// Lets gtest print a failing case by its name instead of its bytes; it is found by
// argument-dependent lookup, so it must stay in the namespace of TapCase.
std::ostream& operator<<(std::ostream& os, const TapCase& c) {
  return os << c.name;
}

class Tap : public ::testing::TestWithParam<TapCase> {};

TEST_P(Tap, OpensTheInnermostLinkUnderThePointElseTheWidgetURL) {
  WidgetFixture f;
  const TapCase& c = GetParam();
  EXPECT_EQ(urlAt(f.layout(c.kind, c.family, c.entry), c.at), c.opens);
}

using F = WidgetFamily;

// Rows start 34 apart, so they cover y 43 to 73, 77 to 107 and 111 to 141; the taps at 58, 92 and
// 126 hit their middles and 75 falls in a gap. Content runs from x 16 to 348 on a medium tile,
// which puts 17 and 345 just inside a row and 8 in the margin. The tiles are 364 by 170 and 170 by
// 170, so (363, 169) is still on one and (171, 85) is off the other. A miss on the pipeline widget
// opens nothing.
INSTANTIATE_TEST_SUITE_P(
    PointsOnEveryWidget, Tap,
    ::testing::Values(
        // Pipeline rows (three rows of 30 points, 4 apart, from y 43) each open their own run.
        TapCase{"firstRow",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines(kThreePipelines),
                {100, 58},
                kDaily},
        TapCase{"secondRow",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines(kThreePipelines),
                {100, 92},
                kInbox},
        TapCase{"thirdRow",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines(kThreePipelines),
                {100, 126},
                kResearch},
        TapCase{"rowsChevron",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines(kThreePipelines),
                {345, 92},
                kInbox},
        TapCase{"rowsLeadingEdge",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines(kThreePipelines),
                {17, 126},
                kResearch},
        TapCase{"betweenRows",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines(kThreePipelines),
                {100, 75},
                std::nullopt},
        TapCase{"pipelineHeader",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines(kThreePipelines),
                {40, 22},
                std::nullopt},
        TapCase{"pipelineMargin",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines(kThreePipelines),
                {8, 92},
                std::nullopt},
        TapCase{"card",
                "PipelineTriggerWidget",
                F::systemSmall,
                pipelines(kThreePipelines),
                {40, 85},
                kDaily},
        TapCase{"besideTheCard",
                "PipelineTriggerWidget",
                F::systemSmall,
                pipelines(kThreePipelines),
                {150, 150},
                std::nullopt},
        TapCase{"noFavourites",
                "PipelineTriggerWidget",
                F::systemMedium,
                pipelines({}),
                {182, 85},
                std::nullopt},
        // Widgets with one URL open it anywhere on the tile, over rows and chips too.
        TapCase{"agentsCorner",
                "AgentStatusWidget",
                F::systemSmall,
                agents(1, "Research Agent"),
                {3, 85},
                "orvane://agents"},
        TapCase{"agentsCount",
                "AgentStatusWidget",
                F::systemSmall,
                agents(1, "Research Agent"),
                {30, 80},
                "orvane://agents"},
        TapCase{"agentsChip",
                "AgentStatusWidget",
                F::systemMedium,
                agents(2, "Research Agent"),
                {300, 70},
                "orvane://agents"},
        TapCase{"agentsIdle",
                "AgentStatusWidget",
                F::systemMedium,
                agents(0, std::nullopt),
                {363, 169},
                "orvane://agents"},
        TapCase{"offTheTile",
                "AgentStatusWidget",
                F::systemSmall,
                agents(1, "Research Agent"),
                {171, 85},
                std::nullopt},
        TapCase{"feedRow",
                "FeedHighlightsWidget",
                F::systemLarge,
                feed({feedItem(1, "One", 10), feedItem(2, "Two", 10)}),
                {100, 190},
                "orvane://feed"},
        TapCase{"digest",
                "NewsDigestWidget",
                F::systemMedium,
                digest("Headline", "Summary", 2),
                {50, 50},
                "orvane://feed?filter=newsDigest"},
        TapCase{"todoRow",
                "ToDoFocusWidget",
                F::systemMedium,
                tasks({"One", "Two"}),
                {100, 80},
                "orvane://todo"}),
    [](const ::testing::TestParamInfo<TapCase>& tested) { return tested.param.name; });

TEST(TapRegions, InnermostLinksComeFirstAndTheWidgetURLCoversTheRest) {
  using namespace orvane::views;
  WidgetFixture f;
  // The outer frame fills the offer and pins the column to the content's corner at (16, 16), which
  // fixes the coordinates tapped below. The inner link covers x 16 to 56, y 16 to 36; the outer
  // one x 16 to 116, y 16 to 76; the link without a URL y 76 to 96.
  const auto layout = f.layout(
      vstack(
          HorizontalAlignment::leading, 0.0,
          link("orvane://outer", vstack(HorizontalAlignment::leading, 0.0,
                                        link("orvane://inner", roundedRectangle(0).frame(40, 20)),
                                        roundedRectangle(0).frame(100, 40))),
          link(std::nullopt, roundedRectangle(0).frame(100, 20)))
          .frame(FlexibleFrame().maxWidth(kInfinity).maxHeight(kInfinity).alignment(
              Alignment::topLeading))
          .widgetURL("orvane://widget"),
      WidgetFamily::systemSmall);
  const auto regions = tapRegions(layout);
  // Three and not four: the link with no URL adds no region.
  ASSERT_EQ(regions.size(), 3u);
  // The order decides the result where areas overlap: if the outer link were tried before the
  // inner one, it would take the inner one's taps.
  EXPECT_EQ(regions[0].url, "orvane://inner");
  EXPECT_EQ(regions[1].url, "orvane://outer");
  EXPECT_EQ(regions[2].url, "orvane://widget");
  // The widget URL reaches over the margins, as its area is the whole tile and not the content.
  EXPECT_EQ(regions[2].area, layout.geometry.tile());
  EXPECT_TRUE(regions[1].area.contains(regions[0].area));
  // The link that could not be parsed takes no taps: they fall to the widget URL.
  EXPECT_EQ(urlAt(layout, {20, 86}), "orvane://widget");
  EXPECT_EQ(urlAt(layout, {20, 26}), "orvane://inner");
  // x 80 lies to the right of the 40-point inner link, where no shape is drawn, yet still within
  // the outer link's frame.
  EXPECT_EQ(urlAt(layout, {80, 26}), "orvane://outer");
}

TEST(TapRegions, APartOfALinkClippedAwayTakesNoTaps) {
  using namespace orvane::views;
  WidgetFixture f;
  // The link asks for 300 points inside a frame of 60, so unclipped its region would reach far
  // past what is visible.
  const auto layout = f.layout(
      zstack(Alignment::topLeading, link("orvane://wide", roundedRectangle(0).frame(300, 20)))
          .frame(60, 20)
          .clipShape(roundedRectangle(0)),
      WidgetFamily::systemSmall);
  const auto regions = tapRegions(layout);
  // No widget URL is set here, so the link's region is the single one.
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_NEAR(regions[0].area.width, 60, 0.01);
}

}  // namespace
}  // namespace orvane::render
