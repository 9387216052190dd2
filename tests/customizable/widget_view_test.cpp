// The customizable widget's view: the invitation without a design, the design's sections on its
// background otherwise.
#include "customizable/widget_view.hpp"

#include <gtest/gtest.h>

#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using namespace fixtures;
using views::Alignment;
using views::HierarchicalStyle;

// The id matches the configId in snapshotWith. The colours come from distinctScheme, so a section
// drawn in the default scheme would stand out.
CustomizableWidgetConfig design(std::vector<CustomizableWidgetSection> sections) {
  return CustomizableWidgetConfig{"abc", "n", "systemSmall", std::move(sections), distinctScheme(),
                                  900};
}

// The keys are data source ids, which the sections refer to; they are not section ids.
CustomizableWidgetSnapshot snapshotWith(std::map<std::string, CustomizableWidgetSectionData> s) {
  return CustomizableWidgetSnapshot{"abc", std::move(s), records::Date{0}};
}

// Data with a metric value alone, for tests that recognise a row by the text it shows.
CustomizableWidgetSectionData metric(std::string value) {
  CustomizableWidgetSectionData d;
  d.metricValue = std::move(value);
  return d;
}

void expectFillsTheWidget(const views::Node& node, Alignment alignment) {
  const auto frame = first<views::Frame>(node);
  // This ends the helper and not the calling test, which goes on with its own checks; the early
  // return is also why the helper has to return void.
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->flexible);
  EXPECT_EQ(frame->maxWidth, views::kInfinity);
  EXPECT_EQ(frame->maxHeight, views::kInfinity);
  EXPECT_EQ(frame->alignment, alignment);
}

// An absent design is what selects the invitation; the placeholder entry from the provider has the
// same form.
TEST(CustomizableWidgetView, WithoutDesignInvitesTheUserToMakeOne) {
  const CustomizableWidgetEntry placeholder{records::Date{0}, std::nullopt, std::nullopt};
  const auto node = CustomizableWidgetView(placeholder);
  const auto& stack = as<views::VStack>(node);
  EXPECT_EQ(stack.alignment, views::HorizontalAlignment::center);
  EXPECT_EQ(stack.spacing, 8.0);
  // Needed before the indexing below: one image followed by two lines of text.
  ASSERT_EQ(node.children.size(), 3u);
  EXPECT_EQ(as<views::Image>(node.children[0]).systemName, "square.grid.2x2");
  EXPECT_EQ(fontOf(node.children[0]), views::Font::textStyle(views::TextStyle::title2));
  const struct {
    const char* key;
    views::TextStyle style;
    HierarchicalStyle foreground;
  } lines[] = {{"Create a widget", views::TextStyle::caption, HierarchicalStyle::secondary},
               {"Use Shapewright", views::TextStyle::caption2, HierarchicalStyle::tertiary}};
  for (std::size_t i = 0; i < 2; ++i) {
    // Index 0 is the image, so line i of the table is child i + 1.
    const auto& line = node.children[i + 1];
    EXPECT_EQ(as<views::Text>(line).key, lines[i].key);
    // These texts have no placeholders, so key and shown text are the same, yet they are not
    // verbatim.
    EXPECT_EQ(as<views::Text>(line).text, lines[i].key);
    EXPECT_FALSE(as<views::Text>(line).verbatim);
    EXPECT_EQ(fontOf(line), views::Font::textStyle(lines[i].style));
    const auto style = first<views::ForegroundStyle>(line);
    ASSERT_TRUE(style);
    // The styles are hierarchical, for which foregroundColor would return nothing. If a plain
    // colour were set, std::get would throw and the test would fail.
    EXPECT_EQ(std::get<HierarchicalStyle>(style->style), lines[i].foreground);
  }
  ASSERT_EQ(node.modifiers.size(), 2u);  // the frame, then the background
  expectFillsTheWidget(node, Alignment::center);
  // Reading the background at index 1 also fixes the order: the frame is applied first and the
  // background after it.
  const auto& background = std::get<views::Background>(node.modifiers[1]);
  EXPECT_EQ(background.color, views::Color::srgbWhite(0.11));
  EXPECT_EQ(background.ignoresSafeAreaEdges, views::Edges::all);
}

TEST(CustomizableWidgetView, EmptySectionsShowOnlyTheBackground) {
  // There is a design, only without sections, so the invitation must not appear.
  const CustomizableWidgetEntry entry{records::Date{0}, design({}), std::nullopt};
  const auto node = CustomizableWidgetView(entry);
  const auto& stack = as<views::VStack>(node);
  EXPECT_EQ(stack.alignment, views::HorizontalAlignment::leading);
  EXPECT_EQ(stack.spacing, 8.0);
  ASSERT_EQ(node.children.size(), 1u);
  // The loop node is present even with nothing to repeat, so view.children.at(0) is where the
  // tests below look for the rows.
  EXPECT_TRUE(is<views::ForEach>(node.children[0]));
  EXPECT_TRUE(node.children[0].children.empty());
  ASSERT_EQ(node.modifiers.size(), 3u);  // padding, frame, background
  // Positions 0 and 2 are read directly, which makes the order part of the test: the padding goes
  // on before the background.
  const auto& padding = std::get<views::Padding>(node.modifiers[0]);
  EXPECT_EQ(padding.edges, views::Edges::all);
  EXPECT_EQ(padding.length, 12);
  expectFillsTheWidget(node, Alignment::topLeading);
  const auto& background = std::get<views::Background>(node.modifiers[2]);
  // The components are written out here instead of being parsed, so the reading of #AABBCC is
  // checked as well: 0xAA is 170, giving 170 / 255.
  EXPECT_EQ(background.color, views::Color::srgb(0xAA / 255.0, 0xBB / 255.0, 0xCC / 255.0));
  EXPECT_EQ(background.ignoresSafeAreaEdges, views::Edges::all);
}

// Two sections sharing one data source must still become two rows, told apart by section id and
// not by source.
TEST(CustomizableWidgetView, SectionsKeepTheirOrderAndIds) {
  const CustomizableWidgetEntry entry{
      records::Date{0},
      design({{"first", "metric", "a", std::nullopt, std::nullopt},
              {"second", "metric", "a", std::nullopt, std::nullopt},
              {"third", "metric", "b", std::nullopt, std::nullopt}}),
      snapshotWith({{"a", metric("1")}, {"b", metric("2")}})};
  const auto view = CustomizableWidgetView(entry);
  // The only child of the stack is the loop, whose children are the rows.
  const auto& rows = view.children.at(0);
  ASSERT_EQ(rows.children.size(), 3u);
  const char* ids[] = {"first", "second", "third"};
  const char* shown[] = {"1", "1", "2"};  // the first two share a data source
  for (std::size_t i = 0; i < 3; ++i) {
    // The explicit std::string makes the identity hold text.
    EXPECT_EQ(rows.children[i].id, views::Identity{std::string(ids[i])});
    // The whole list is compared, so the row shows its value and nothing else; without a label
    // there is no header.
    EXPECT_EQ(texts(rows.children[i]), std::vector<std::string>{shown[i]});
  }
}

TEST(CustomizableWidgetView, UnknownDataSourceRendersAsWithoutSnapshot) {
  // One section has a label and the other has none, so the comparison covers both forms with
  // missing data.
  const auto sections = std::vector<CustomizableWidgetSection>{
      {"s", "metric", "missing", "Revenue", std::nullopt},
      {"t", "progress", "Missing", std::nullopt, std::nullopt}};
  // The keys differ from the wanted id by a trailing space or by case alone. Neither may match, so
  // the lookup is exact.
  const CustomizableWidgetEntry withOtherKeys{
      records::Date{0}, design(sections),
      snapshotWith({{"missing ", metric("9")}, {"MISSING", metric("9")}})};
  const CustomizableWidgetEntry without{records::Date{0}, design(sections), std::nullopt};
  // Comparing signatures says that both entries look alike without fixing what a section without
  // data looks like.
  EXPECT_EQ(signature(CustomizableWidgetView(withOtherKeys)),
            signature(CustomizableWidgetView(without)));
}

TEST(CustomizableWidgetView, StyleHasNoEffect) {
  const auto sections = std::vector<CustomizableWidgetSection>{
      {"s", "progress", "d", "x", std::nullopt}, {"t", "bulletList", "d", "y", std::nullopt}};
  CustomizableWidgetSectionData data;
  data.progressValue = 0.3;
  data.listItems = std::vector<std::string>{"a"};
  CustomizableWidgetEntry solid{records::Date{0}, design(sections), snapshotWith({{"d", data}})};
  // A copy, so the two entries differ in nothing but the style set on the next line.
  CustomizableWidgetEntry other = solid;
  other.config->colorScheme.style = "glass gradient";
  EXPECT_EQ(signature(CustomizableWidgetView(solid)), signature(CustomizableWidgetView(other)));
}

TEST(CustomizableWidgetView, SectionsTakeTheirColoursFromTheDesign) {
  // There is no snapshot, so the colour has to hold for what a metric shows without data too.
  CustomizableWidgetEntry entry{
      records::Date{0}, design({{"s", "metric", "d", std::nullopt, std::nullopt}}), std::nullopt};
  entry.config->colorScheme.primary = "#00FF00";
  const auto view = CustomizableWidgetView(entry);
  // The path goes from the loop to its first row and then to the row's first child, which is the
  // value because the section has no label to put a header in front.
  const auto& value = view.children.at(0).children.at(0).children.at(0);
  // #00FF00 has only its green component set, and at full strength, hence 0, 1, 0.
  EXPECT_EQ(foregroundColor(value), views::Color::srgb(0, 1, 0));
}

TEST(ActiveColorScheme, IsTheDefaultWithoutDesign) {
  const auto scheme = activeColorScheme({records::Date{0}, std::nullopt, std::nullopt});
  // The literals pin the default down: a change to any of the five strings has to be made here as
  // well.
  EXPECT_EQ(scheme,
            (CustomizableWidgetColorScheme{"1C1C1E", "FFFFFF", "8E8E93", "0A84FF", "solid"}));
  // A design's scheme comes back unchanged, with the # of its background still in place, since
  // nothing is parsed at this stage.
  EXPECT_EQ(activeColorScheme({records::Date{0}, design({}), std::nullopt}), distinctScheme());
}

}  // namespace
}  // namespace orvane::customizable
