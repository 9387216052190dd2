/*
 * Builds the agent status widget as a tree of nodes and checks its texts, fonts, colours and
 * layout without drawing anything. The count decides between a running and an idle form, the
 * family between a column and a row, and the optional name adds a line or a chip. The tests walk
 * from the root to the content by child index, so they depend on the order of children as well as
 * on their kinds. The references they take point into the root, which must stay alive in a local
 * variable.
 */
#include <gtest/gtest.h>

#include "timelines/agent_status.hpp"
#include "tree_query.hpp"
#include "view_fixture.hpp"
#include "views/shared_colors.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using namespace testing;
using catalogue::WidgetFamily;
using timelines::AgentStatusEntry;

class AgentStatusView : public ::testing::Test {
 protected:
  // Goes through the same function for each form, so a test picks the form by its arguments alone.
  Node view(int64_t count, std::optional<std::string> name, WidgetFamily family) {
    return AgentStatusWidgetView(AgentStatusEntry{kNow, {}, count, std::move(name)},
                                 fixture_.env(family));
  }
  ViewFixture fixture_;
};

// The content: the third child of the root, between the spacers.
const Node& content(const Node& root) {
  // at() throws when the root has fewer children, so a changed root layout fails the test instead
  // of reading past the end.
  return root.children.at(2);
}

TEST_F(AgentStatusView, SmallShowsTheCountLabelAndNameLine) {
  const Node root = view(1, "Research Agent", WidgetFamily::systemSmall);
  const Node& column = content(root);
  ASSERT_TRUE(is<VStack>(column));
  EXPECT_EQ(as<VStack>(column).spacing, 2.0);
  // This has to be an ASSERT: the lines below index the three children and must not run if one is
  // absent.
  ASSERT_EQ(column.children.size(), 3u);

  const Node& count = column.children[0];
  // The key is the format and the text its result: "%lld" with a count of 1 gives "1". The agent's
  // name further down is verbatim instead, so it is shown as given and not used as a key.
  EXPECT_EQ(as<Text>(count).text, "1");
  EXPECT_FALSE(as<Text>(count).verbatim);
  EXPECT_EQ(as<Text>(count).key, "%lld");
  // The whole list is compared, so an added, dropped or reordered modifier fails here.
  EXPECT_EQ(modifierNames(count),
            (std::vector<std::string>{"font", "foregroundStyle", "contentTransition"}));
  EXPECT_EQ(fontOf(count), Font::system(48, FontWeight::heavy, FontDesign::rounded));
  EXPECT_EQ(foregroundColor(count), kAgentAccentColor);
  EXPECT_FALSE(modifier<ContentTransition>(count)->countsDown);

  const Node& label = column.children[1];
  EXPECT_EQ(as<Text>(label).key, "agent running");
  EXPECT_EQ(foregroundColor(label), kWhite.opacity(0.6));

  const Node& name = column.children[2];
  EXPECT_EQ(as<Text>(name).text, "Research Agent");
  EXPECT_TRUE(as<Text>(name).verbatim);
  EXPECT_EQ(modifierNames(name),
            (std::vector<std::string>{"font", "foregroundStyle", "lineLimit", "padding"}));
  EXPECT_EQ(fontOf(name), Font::system(TextStyle::caption2, FontDesign::rounded));
  EXPECT_EQ(foregroundColor(name), kWhite.opacity(0.4));
  EXPECT_EQ(modifier<LineLimit>(name)->lines, 1);
  EXPECT_EQ(modifier<Padding>(name)->edges, Edges::top);
  EXPECT_EQ(modifier<Padding>(name)->length, 2.0);
}

TEST_F(AgentStatusView, MediumShowsTheCountBesideAChipAtTheTrailingEdge) {
  const Node root = view(1, "Research Agent", WidgetFamily::systemMedium);
  const Node& row = content(root);
  ASSERT_TRUE(is<HStack>(row));
  EXPECT_EQ(as<HStack>(row).alignment, VerticalAlignment::top);
  EXPECT_EQ(as<HStack>(row).spacing, 16.0);
  ASSERT_EQ(row.children.size(), 3u);

  // In the row the count and its label sit one level deeper, in a stack of their own as the first
  // child.
  const Node& count = row.children[0].children.at(0);
  EXPECT_EQ(as<Text>(count).text, "1");
  EXPECT_EQ(fontOf(count), Font::system(42, FontWeight::heavy, FontDesign::rounded));
  EXPECT_EQ(as<Text>(row.children[0].children.at(1)).text, "agent running");
  // A minimum length of zero lets the spacer give up all its room to a long name, while otherwise
  // it pushes the chips to the trailing edge.
  EXPECT_EQ(as<Spacer>(row.children[1]).minLength, 0.0);

  const Node& chips = row.children[2];
  EXPECT_EQ(as<VStack>(chips).alignment, HorizontalAlignment::trailing);
  EXPECT_EQ(as<VStack>(chips).spacing, 6.0);
  ASSERT_EQ(chips.children.size(), 1u);
  const Node& chip = chips.children[0];
  // The order matters for the look: padding applied before the background is covered by the chip's
  // colour, and the clip comes last so that it rounds the coloured area.
  EXPECT_EQ(modifierNames(chip),
            (std::vector<std::string>{"padding", "padding", "background", "clipShape"}));
  // The chip carries two paddings, one for each axis, so they are fetched as a list in the order
  // applied.
  const auto paddings = modifiers<Padding>(chip);
  EXPECT_EQ(paddings[0].edges, Edges::horizontal);
  EXPECT_EQ(paddings[0].length, 10.0);
  EXPECT_EQ(paddings[1].edges, Edges::vertical);
  EXPECT_EQ(paddings[1].length, 5.0);
  EXPECT_EQ(modifier<Background>(chip)->color, Color::srgbWhite(0.16));
  const Node& shape = *modifier<ClipShape>(chip)->shape;
  EXPECT_EQ(as<RoundedRectangle>(shape).cornerRadius, 8.0);
  EXPECT_EQ(as<RoundedRectangle>(shape).style, RoundedCornerStyle::continuous);

  const Node& dot = chip.children.at(0);
  ASSERT_TRUE(is<Circle>(dot));
  EXPECT_EQ(modifierNames(dot), (std::vector<std::string>{"fill", "frame"}));
  EXPECT_EQ(modifier<Fill>(dot)->color, kGreen);
  EXPECT_EQ(modifier<Frame>(dot)->width, 6.0);
  const Node& name = chip.children.at(1);
  EXPECT_EQ(as<Text>(name).text, "Research Agent");
  EXPECT_EQ(modifier<LineLimit>(name)->lines, 1);
  // The search covers the whole tree, so it would also find a name line left over from the small
  // layout.
  EXPECT_EQ(textsShowing(root, "Research Agent").size(), 1u) << "the agent is named once";
}

struct PluralCase {
  int64_t count;
  const char* label;
};

TEST_F(AgentStatusView, LabelIsSingularOnlyForOne) {
  // 12345 serves two checks: it is a plural far from the boundary, and it is long enough for a
  // separator, so "12,345" would fail the second expectation.
  for (const PluralCase c : {PluralCase{1, "agent running"}, PluralCase{2, "agents running"},
                             PluralCase{12345, "agents running"}}) {
    for (auto family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
      const Node root = view(c.count, std::nullopt, family);
      EXPECT_NE(textShowing(root, c.label), nullptr) << c.count;
      EXPECT_NE(textShowing(root, std::to_string(c.count)), nullptr) << "no digit grouping";
    }
  }
}

// A missing name removes its node altogether and leaves no empty text: the small column goes from
// three children to two, and the row likewise.
TEST_F(AgentStatusView, RunningWithoutANameLeavesTheLineAndChipOut) {
  const Node small = view(3, std::nullopt, WidgetFamily::systemSmall);
  EXPECT_EQ(content(small).children.size(), 2u);
  const Node medium = view(3, std::nullopt, WidgetFamily::systemMedium);
  ASSERT_EQ(content(medium).children.size(), 2u) << "the spacer takes the right side";
  EXPECT_TRUE(is<Spacer>(content(medium).children[1]));
}

TEST_F(AgentStatusView, IdleForZeroOrLessInEveryFamily) {
  // A negative count is treated as zero: -2 shows the fixed text "0", not "-2".
  for (int64_t count : {0, -2}) {
    for (auto family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
      // A name is passed on purpose, to show at the end of the loop that the idle form ignores it.
      const Node root = view(count, "Ghost", family);
      const Node& column = content(root);
      // The idle form is a column in the medium family too, where a running agent gets a row.
      ASSERT_TRUE(is<VStack>(column));
      EXPECT_EQ(as<VStack>(column).spacing, 4.0);
      ASSERT_EQ(column.children.size(), 2u);
      const Node& zero = column.children[0];
      EXPECT_EQ(as<Text>(zero).key, "0");
      EXPECT_EQ(as<Text>(zero).text, "0");
      EXPECT_EQ(modifierNames(zero), (std::vector<std::string>{"font", "foregroundStyle"}))
          << "a fixed text: no content transition";
      EXPECT_EQ(fontOf(zero), Font::system(42, FontWeight::heavy, FontDesign::rounded));
      EXPECT_EQ(foregroundColor(zero), kWhite.opacity(0.2));
      EXPECT_EQ(as<Text>(column.children[1]).key, "No active agents");
      EXPECT_EQ(foregroundColor(column.children[1]), kWhite.opacity(0.4));
      EXPECT_TRUE(textsShowing(root, "Ghost").empty());
    }
  }
}

}  // namespace
}  // namespace orvane::views
