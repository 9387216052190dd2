// The metric section: header, big figure and caption.
#include <gtest/gtest.h>

#include "case_name.hpp"
#include "customizable/section_renderers.hpp"
#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using namespace fixtures;
using views::Font;

TEST(MetricSection, ShowsHeaderValueAndCaptionTopToBottom) {
  const auto scheme = distinctScheme();
  CustomizableWidgetSectionData data;
  data.metricValue = "42";
  data.metricLabel = "this week";
  // Set although it is not drawn: "+3" does not appear among the expected texts.
  data.metricDelta = "+3";
  const auto node = metricSection({"s", "metric", "d", "Revenue", std::nullopt}, &data, scheme);
  const auto& stack = as<views::VStack>(node);
  EXPECT_EQ(stack.alignment, views::HorizontalAlignment::leading);
  EXPECT_EQ(stack.spacing, 2.0);
  // The label is upper-cased for the header; the value and the caption stay as the data has them.
  EXPECT_EQ(texts(node), (std::vector<std::string>{"REVENUE", "42", "this week"}));
  ASSERT_EQ(node.children.size(), 3u);
  const auto& value = node.children[1];
  EXPECT_EQ(fontOf(value), Font::system(28, views::FontWeight::bold, views::FontDesign::rounded));
  EXPECT_EQ(foregroundColor(value), primaryOf(scheme));
  // The value is data, so it is not looked up for translation.
  EXPECT_TRUE(as<views::Text>(value).verbatim);
  EXPECT_EQ(fontOf(node.children[2]), Font::textStyle(views::TextStyle::caption2));
  EXPECT_EQ(foregroundColor(node.children[2]), secondaryOf(scheme));
}

// One combination of missing parts and the texts that must remain.
struct FallbackCase {
  const char* name;
  friend void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }
  std::optional<std::string> label;
  // False passes a null pointer, so metricLabel then plays no part.
  bool withData;
  std::optional<std::string> metricLabel;
  std::vector<std::string> shown;
};

class MetricFallbacks : public ::testing::TestWithParam<FallbackCase> {};

// The data has no metricValue in any row, so the figure falls back to "--" with or without data.
// The delta is set as well, to show that it does not step in for the value.
TEST_P(MetricFallbacks, ShowDashesForAMissingValue) {
  CustomizableWidgetSectionData data;
  data.metricLabel = GetParam().metricLabel;
  data.metricDelta = "+1";
  const auto node = metricSection({"s", "metric", "d", GetParam().label, std::nullopt},
                                  GetParam().withData ? &data : nullptr, distinctScheme());
  EXPECT_EQ(texts(node), GetParam().shown);
}

// A missing label or metricLabel removes its line instead of leaving an empty one:
// DataWithoutValue shows only "--" and "today", and DeltaOnly just "--".
INSTANTIATE_TEST_SUITE_P(
    Table, MetricFallbacks,
    ::testing::Values(
        FallbackCase{"NoDataNoLabel", std::nullopt, false, std::nullopt, {"--"}},
        FallbackCase{"NoDataLabelled", "Revenue", false, std::nullopt, {"REVENUE", "--"}},
        FallbackCase{"DataWithoutValue", std::nullopt, true, "today", {"--", "today"}},
        FallbackCase{"DeltaOnly", std::nullopt, true, std::nullopt, {"--"}}),
    fixtures::CaseName{});

}  // namespace
}  // namespace orvane::customizable
