/*
 * Builds the pipeline widget's view tree from a list of pipelines and checks what each widget
 * family shows and where its links lead. The small family shows one pipeline as a card, the medium
 * one up to three as rows, and both have an empty state without links. The trees are only
 * inspected, by child position or by searching for a type, a symbol or a text.
 */
#include <gtest/gtest.h>

#include "timelines/pipeline_trigger.hpp"
#include "tree_query.hpp"
#include "view_fixture.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using namespace testing;
using catalogue::WidgetFamily;
using records::PipelineMock;

// The number becomes the pipeline's UUID, so a test can work out the id it expects. Leaving out
// the description gives nullopt, not an empty text.
PipelineMock pipeline(uint8_t n, std::string name, std::optional<std::string> description = {}) {
  return PipelineMock{uuidNumbered(n), std::move(name), std::move(description), false};
}

// More pipelines than either family shows, so the limits of one and three are really exercised.
// std::to_string takes the uint8_t as an int and gives "1", not the character with that code.
std::vector<PipelineMock> five() {
  std::vector<PipelineMock> out;
  for (uint8_t n = 1; n <= 5; ++n) {
    out.push_back(pipeline(n, "P" + std::to_string(n), "about P" + std::to_string(n)));
  }
  return out;
}

class PipelineTriggerView : public ::testing::Test {
 protected:
  // The list is passed by value and moved into the entry, whose second field is left at its
  // default.
  Node view(std::vector<PipelineMock> pipelines, WidgetFamily family) {
    return PipelineTriggerWidgetView(
        timelines::PipelineTriggerEntry{kNow, {}, std::move(pipelines)}, fixture_.env(family));
  }
  ViewFixture fixture_;
};

// The card is the root's third child: a spacer, the link and another spacer. Neither spacer sets a
// minimum length.
TEST_F(PipelineTriggerView, SmallShowsTheFirstAsACard) {
  const Node root = view(five(), WidgetFamily::systemSmall);
  ASSERT_EQ(root.children.size(), 4u);
  const Node& card = root.children[2];
  ASSERT_EQ(card.children.size(), 3u);
  EXPECT_EQ(as<Spacer>(card.children[0]).minLength, std::nullopt);
  EXPECT_EQ(as<Spacer>(card.children[2]).minLength, std::nullopt);
  const Node& link = card.children[1];
  ASSERT_TRUE(is<Link>(link));
  EXPECT_EQ(as<Link>(link).destination, "orvane://run-pipeline?name=P1");
  // The whole tree is searched, not just the card, so a link for another pipeline would be found
  // wherever it was placed.
  EXPECT_EQ(findAllOf<Link>(root).size(), 1u) << "the other pipelines are not reachable";

  const Node& label = link.children.at(0);
  EXPECT_EQ(as<VStack>(label).spacing, 8.0);
  // Icon, name and description, in that order.
  ASSERT_EQ(label.children.size(), 3u);
  const Node& play = label.children[0];
  EXPECT_EQ(as<Image>(play).systemName, "play.circle.fill");
  EXPECT_EQ(fontOf(play), Font::system(28));
  EXPECT_EQ(foregroundColor(play), kOrange);
  const Node& name = label.children[1];
  EXPECT_EQ(as<Text>(name).text, "P1");
  EXPECT_EQ(modifierNames(name), (std::vector<std::string>{"font", "foregroundStyle", "lineLimit",
                                                           "multilineTextAlignment"}));
  EXPECT_EQ(modifier<LineLimit>(name)->lines, 2);
  const Node& description = label.children[2];
  EXPECT_EQ(as<Text>(description).text, "about P1");
  EXPECT_EQ(fontOf(description), Font::system(TextStyle::caption2, FontDesign::rounded));
  EXPECT_EQ(foregroundColor(description), kWhite.opacity(0.4));
  EXPECT_EQ(modifier<LineLimit>(description)->lines, 1);
}

TEST_F(PipelineTriggerView, CardWithoutDescriptionHasTwoChildren) {
  const Node root = view({pipeline(1, "Solo")}, WidgetFamily::systemSmall);
  // The path goes from the root to the card, the link, the link's label and then the label's
  // children. Two are left, the icon and the name, so a missing description leaves no empty line
  // behind.
  EXPECT_EQ(root.children.at(2).children.at(1).children.at(0).children.size(), 2u);
}

// Five pipelines go in and the first three come out in their given order, each row being a link of
// its own.
TEST_F(PipelineTriggerView, MediumListsTheFirstThreeAsRowLinks) {
  const Node root = view(five(), WidgetFamily::systemMedium);
  const Node& list = root.children.at(2);
  EXPECT_EQ(as<VStack>(list).spacing, 4.0);
  const Node& rows = list.children.at(0);
  ASSERT_TRUE(is<ForEach>(rows));
  ASSERT_EQ(rows.children.size(), 3u);
  for (uint8_t i = 0; i < 3; ++i) {
    const Node& link = rows.children[i];
    const std::string name = "P" + std::to_string(i + 1);
    // Rows are identified by the pipeline's UUID as text, not by position, so an id stays with its
    // pipeline when the order changes.
    EXPECT_EQ(std::get<std::string>(*link.id), uuidNumbered(static_cast<uint8_t>(i + 1)).text());
    EXPECT_EQ(as<Link>(link).destination, "orvane://run-pipeline?name=" + name);
    const Node& row = link.children.at(0);
    EXPECT_EQ(as<HStack>(row).spacing, 10.0);
    // padding stands twice in the ordered list: first 8 on the horizontal edges, then 6. Both come
    // before the background and the clip shape.
    EXPECT_EQ(modifierNames(row),
              (std::vector<std::string>{"padding", "padding", "background", "clipShape"}));
    EXPECT_EQ(modifiers<Padding>(row)[0].edges, Edges::horizontal);
    EXPECT_EQ(modifiers<Padding>(row)[0].length, 8.0);
    EXPECT_EQ(modifiers<Padding>(row)[1].length, 6.0);
    EXPECT_EQ(modifier<Background>(row)->color, Color::srgbWhite(0.16));
    EXPECT_EQ(as<RoundedRectangle>(*modifier<ClipShape>(row)->shape).cornerRadius, 8.0);
    EXPECT_EQ(fontOf(row.children.at(0)), Font::system(18));
    const Node& title = row.children.at(1).children.at(0);
    EXPECT_EQ(as<Text>(title).text, name);
    EXPECT_EQ(modifier<LineLimit>(title)->lines, 1);
    EXPECT_EQ(as<Spacer>(row.children.at(2)).minLength, 0.0);
    EXPECT_EQ(as<Image>(row.children.at(3)).systemName, "chevron.right");
    EXPECT_EQ(foregroundColor(row.children.at(3)), kWhite.opacity(0.2));
  }
  EXPECT_EQ(textShowing(root, "about P1"), nullptr) << "rows carry no descriptions";
  // "P4" is the first name past the limit of three.
  EXPECT_EQ(textShowing(root, "P4"), nullptr);
}

// Characters with a meaning in a URL must be escaped: a bare '&' would start a new parameter, '#'
// would end the query, and '%' would start an escape. Other characters are escaped byte by byte in
// UTF-8, so the two bytes C3 A9 become "%C3%A9". A space becomes "%20", not '+'.
TEST_F(PipelineTriggerView, NamesAreEncodedIntoTheLink) {
  const Node root = view(
      {pipeline(1, "Daily Summarizer"), pipeline(2, "a&b=c#d%e+f"), pipeline(3, "Caf\xC3\xA9")},
      WidgetFamily::systemMedium);
  const auto links = findAllOf<Link>(root);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(as<Link>(*links[0]).destination, "orvane://run-pipeline?name=Daily%20Summarizer");
  EXPECT_EQ(as<Link>(*links[1]).destination, "orvane://run-pipeline?name=a%26b%3Dc%23d%25e%2Bf");
  EXPECT_EQ(as<Link>(*links[2]).destination, "orvane://run-pipeline?name=Caf%C3%A9");
  EXPECT_NE(textShowing(root, "Caf\xC3\xA9"), nullptr) << "the name itself is shown verbatim";
}

// Both families must give the same empty state. The count of six is the root's own children; the
// filled small layout has four.
TEST_F(PipelineTriggerView, EmptyStateWithoutAnyLink) {
  for (auto family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
    const Node root = view({}, family);
    ASSERT_EQ(root.children.size(), 6u);
    EXPECT_TRUE(findAllOf<Link>(root).empty());
    const Node* icon = symbol(root, "bolt.slash");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(foregroundColor(*icon), kWhite.opacity(0.2));
    const Node* message = textShowing(root, "No favorites yet");
    ASSERT_NE(message, nullptr);
    // The message is fixed wording and not data from the entry, so it must not be marked verbatim.
    EXPECT_FALSE(as<Text>(*message).verbatim);
    EXPECT_EQ(foregroundColor(*message), kWhite.opacity(0.4));
  }
}

}  // namespace
}  // namespace orvane::views
