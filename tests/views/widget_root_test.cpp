// What the five widget views share at their root: one column of the header, a spacer below it,
// the content and a closing spacer, stretched across the widget with leading alignment, and the
// widget's own link. One table over the widgets, each shown without data and with data in both
// of its families.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "timelines/timelines.hpp"
#include "tree_query.hpp"
#include "view_fixture.hpp"
#include "views/shared_colors.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using namespace testing;
using catalogue::WidgetFamily;

using View = std::function<Node(const ViewEnvironment&)>;

// One state of a widget. The view is held as a function of the environment, not as a finished
// tree, so the test can build the same state again for another family.
struct Shown {
  const char* what;
  View view;
  // A count of 4 leaves one view for the content, a count of 6 leaves three.
  std::size_t rootChildren;  // header, spacer, the content's views, spacer
  bool links;                // whether any Link lies inside
};

// What is expected of one widget. Icon, colour, title, gap and link must hold for every pairing of
// `families` with `shown`; what may differ between states, the child count and the presence of
// links, is kept in Shown.
struct RootCase {
  const char* widget;
  std::vector<WidgetFamily> families;
  std::vector<Shown> shown;
  const char* icon;
  Color iconColor;
  const char* title;
  double gapBelowHeader;
  std::optional<std::string> widgetURL;  // none: the widget opens nothing of its own
  // GoogleTest finds this friend through argument-dependent lookup, so a failure names the widget
  // instead of dumping the bytes of the row.
  friend void PrintTo(const RootCase& c, std::ostream* os) { *os << c.widget; }
};

Node agents(int64_t count, const ViewEnvironment& env) {
  return AgentStatusWidgetView(timelines::AgentStatusEntry{kNow, {}, count, "Research"}, env);
}

Node feed(std::vector<records::FeedItemMock> items, const ViewEnvironment& env) {
  return FeedHighlightsWidgetView(timelines::FeedHighlightEntry{kNow, {}, std::move(items)}, env);
}

// Five distinct pipelines, so that the widget has data to show. std::to_string takes the uint8_t
// as a number, not a character: the third is "P3" with the text "about P3".
std::vector<records::PipelineMock> fivePipelines() {
  std::vector<records::PipelineMock> out;
  for (uint8_t n = 1; n <= 5; ++n) {
    out.push_back({uuidNumbered(n), "P" + std::to_string(n), "about P" + std::to_string(n), false});
  }
  return out;
}
Node pipelines(std::vector<records::PipelineMock> p, const ViewEnvironment& env) {
  return PipelineTriggerWidgetView(timelines::PipelineTriggerEntry{kNow, {}, std::move(p)}, env);
}

Node tasks(std::vector<records::ToDoItemMock> t, const ViewEnvironment& env) {
  return ToDoFocusWidgetView(timelines::ToDoFocusEntry{kNow, {}, std::move(t)}, env);
}

// Dividing by 255.0 keeps the fraction: 74 / 255.0 is about 0.29, where integer division would
// give 0.
const Color kNewsAccent = Color::srgb(74 / 255.0, 158 / 255.0, 1.0);

std::vector<RootCase> everyWidget() {
  using F = WidgetFamily;
  // Captured by copy in the lambda below, which runs long after this function has returned.
  const records::ToDoItemMock task{uuidNumbered(1), "T", records::ToDoPriorityMock::low,
                                   records::ToDoStatusMock::active};
  return {
      {"AgentStatusWidget",
       {F::systemSmall, F::systemMedium},
       {{"none running", [](const auto& env) { return agents(0, env); }, 4, false},
        {"three running", [](const auto& env) { return agents(3, env); }, 4, false}},
       "cpu.fill",
       kAgentAccentColor,
       "Agents",
       8,
       "orvane://agents"},
      {"FeedHighlightsWidget",
       {F::systemMedium, F::systemLarge},
       {{"no items", [](const auto& env) { return feed({}, env); }, 6, false},
        {"the placeholder item",
         [](const auto& env) {
           return feed(timelines::feedHighlightsPlaceholder(kNow).items, env);
         },
         4, false}},
       "sparkles",
       kPurple,
       "AI Feed",
       6,
       "orvane://feed"},
      {"NewsDigestWidget",
       {F::systemMedium, F::systemLarge},
       {{"the placeholder digest",
         [](const auto& env) {
           return NewsDigestWidgetView(timelines::newsDigestPlaceholder(kNow), env);
         },
         4, false},
        {"no digest", [](const auto& env) { return NewsDigestWidgetView({}, env); }, 4, false}},
       "newspaper.fill",
       kNewsAccent,
       "News Digest",
       6,
       "orvane://feed?filter=newsDigest"},
      {"PipelineTriggerWidget",
       {F::systemSmall, F::systemMedium},
       {{"no pipelines", [](const auto& env) { return pipelines({}, env); }, 6, false},
        {"five pipelines", [](const auto& env) { return pipelines(fivePipelines(), env); }, 4,
         true}},
       "bolt.fill",
       kOrange,
       "Pipelines",
       6,
       std::nullopt},
      {"ToDoFocusWidget",
       {F::systemSmall, F::systemMedium},
       {{"no tasks", [](const auto& env) { return tasks({}, env); }, 6, false},
        {"one task", [task](const auto& env) { return tasks({task}, env); }, 4, false}},
       "checkmark.circle.fill",
       kGreen,
       "Focus",
       6,
       "orvane://todo"},
  };
}

// GoogleTest makes a new fixture object for each RootCase, so the four trees of one widget share
// `fixture_` and different widgets do not.
class WidgetRoot : public ::testing::TestWithParam<RootCase> {
 protected:
  ViewFixture fixture_;
};

TEST_P(WidgetRoot, HeaderSpacersFrameAndWidgetLink) {
  const RootCase& c = GetParam();
  // Two families by two states give four trees per widget. They are looped over inside one test,
  // so the trace below is what tells which of them failed.
  for (WidgetFamily family : c.families) {
    for (const Shown& shown : c.shown) {
      SCOPED_TRACE(std::string(catalogue::familyName(family)) + ", " + shown.what);
      const Node root = shown.view(fixture_.env(family));
      // The root must be a column before `as` reads it as one, hence ASSERT and not EXPECT.
      ASSERT_TRUE(is<VStack>(root));
      EXPECT_EQ(as<VStack>(root).alignment, HorizontalAlignment::leading);
      EXPECT_EQ(as<VStack>(root).spacing, 0.0);
      // Also guards the indexing below: the table asks for at least 4 children, so children 0 and
      // 1 and the last one exist and are different nodes.
      ASSERT_EQ(root.children.size(), shown.rootChildren);

      const Node& header = root.children[0];
      ASSERT_TRUE(is<HStack>(header));
      // Only the icon and the title are compared here, so a header may hold more after them.
      ASSERT_GE(header.children.size(), 2u);
      EXPECT_EQ(as<Image>(header.children[0]).systemName, c.icon);
      EXPECT_EQ(foregroundColor(header.children[0]), c.iconColor);
      EXPECT_EQ(as<Text>(header.children[1]).text, c.title);

      EXPECT_EQ(as<Spacer>(root.children[1]).minLength, c.gapBelowHeader);
      EXPECT_EQ(as<Spacer>(root.children.back()).minLength, 4.0);

      // The expected list is exact. A widget without a link of its own must lack the modifier
      // altogether, not carry an empty one.
      const std::vector<std::string> modifiers =
          c.widgetURL ? std::vector<std::string>{"frame", "widgetURL"}
                      : std::vector<std::string>{"frame"};
      EXPECT_EQ(modifierNames(root), modifiers);
      const Frame& frame = *modifier<Frame>(root);
      EXPECT_TRUE(frame.flexible);
      // The column takes all the width on offer, while its height is left unset.
      EXPECT_EQ(frame.maxWidth, kInfinity);
      EXPECT_EQ(frame.maxHeight, std::nullopt);
      EXPECT_EQ(frame.alignment, Alignment::leading);
      if (c.widgetURL) {
        EXPECT_EQ(modifier<WidgetURL>(root)->url, *c.widgetURL);
      }
      // Compares both ways: a state without links fails if one appears, and the five pipelines
      // fail if none does.
      EXPECT_EQ(!findAllOf<Link>(root).empty(), shown.links);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWidget, WidgetRoot, ::testing::ValuesIn(everyWidget()),
                         [](const auto& param) { return std::string(param.param.widget); });

}  // namespace
}  // namespace orvane::views
