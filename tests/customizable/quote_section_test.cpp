// The quote section: the text between curly quotation marks and the attribution below it.
#include <gtest/gtest.h>

#include "customizable/section_renderers.hpp"
#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using namespace fixtures;

// The label is set on purpose: the exact child counts below would fail if a header for it joined
// the stack.
const CustomizableWidgetSection kQuote{"s", "quote", "d", "Not shown", std::nullopt};

TEST(QuoteSection, QuotesTheTextInItalicsCutAtThreeLines) {
  const auto scheme = distinctScheme();
  CustomizableWidgetSectionData data;
  // The percent sign checks that the quotation is put in as an argument of the key's %@ and is not
  // itself read as a format.
  data.quoteText = "Simplicity is prerequisite for reliability. 100%";
  const auto node = quoteSection(kQuote, &data, scheme);
  const auto& stack = as<views::VStack>(node);
  EXPECT_EQ(stack.alignment, views::HorizontalAlignment::leading);
  EXPECT_EQ(stack.spacing, 4.0);
  ASSERT_EQ(node.children.size(), 1u);
  const auto& quote = node.children[0];
  const auto& text = as<views::Text>(quote);
  EXPECT_EQ(text.text, "\u201CSimplicity is prerequisite for reliability. 100%\u201D");
  // The key keeps its %@ while the text has it filled in, so each form is checked on its own.
  EXPECT_EQ(text.key, "\u201C%@\u201D");
  EXPECT_FALSE(text.verbatim);
  EXPECT_EQ(fontOf(quote), views::Font::textStyle(views::TextStyle::callout).italicized());
  EXPECT_EQ(foregroundColor(quote), primaryOf(scheme));
  ASSERT_TRUE(first<views::LineLimit>(quote));
  EXPECT_EQ(first<views::LineLimit>(quote)->lines, 3);
}

TEST(QuoteSection, AttributionFollowsADash) {
  const auto scheme = distinctScheme();
  CustomizableWidgetSectionData data;
  data.quoteText = "Q";
  data.quoteAttribution = "Edsger Dijkstra";
  const auto node = quoteSection(kQuote, &data, scheme);
  // A wrong count has to stop the test here, because index 1 below would otherwise read past the
  // end of the children.
  ASSERT_EQ(node.children.size(), 2u);
  const auto& attribution = node.children[1];
  EXPECT_EQ(as<views::Text>(attribution).text, "\u2014 Edsger Dijkstra");
  EXPECT_EQ(as<views::Text>(attribution).key, "\u2014 %@");
  EXPECT_EQ(fontOf(attribution), views::Font::textStyle(views::TextStyle::caption2));
  EXPECT_EQ(foregroundColor(attribution), secondaryOf(scheme));
}

TEST(QuoteSection, WithNeitherFieldTheStackIsEmpty) {
  CustomizableWidgetSectionData data;
  // The renderer looks at the quote's own fields, so data holding nothing but a metric value gives
  // the same empty stack as a null pointer does.
  data.metricValue = "another type's field";
  EXPECT_TRUE(quoteSection(kQuote, &data, distinctScheme()).children.empty());
  EXPECT_TRUE(quoteSection(kQuote, nullptr, distinctScheme()).children.empty());
}

}  // namespace
}  // namespace orvane::customizable
