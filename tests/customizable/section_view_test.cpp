// Choosing a section's renderer by its type, and the upper-cased section header.
#include <gtest/gtest.h>

#include <string>

#include "customizable/section_renderers.hpp"
#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using namespace fixtures;

using Renderer = views::Node (*)(const CustomizableWidgetSection&, SectionData,
                                 const CustomizableWidgetColorScheme&);

// The type string to dispatch on and the renderer it must lead to, held as a function pointer so
// that the test can call it directly.
struct DispatchCase {
  const char* type;
  Renderer expected;
};

class SectionDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(SectionDispatch, ChoosesTheRendererOfTheExactType) {
  const CustomizableWidgetSection section{"s", GetParam().type, "d", "Label", std::nullopt};
  // Data for the five known types is filled in together, giving each renderer something of its own
  // to draw; with empty data a wrong choice could go unnoticed.
  CustomizableWidgetSectionData data;
  data.metricValue = "1";
  data.listItems = std::vector<std::string>{"a"};
  data.progressValue = 0.5;
  data.quoteText = "q";
  data.countdownLabel = "c";
  const auto scheme = distinctScheme();
  // The expected tree is made by calling the renderer itself with the same arguments. The test
  // thus covers the choice alone and stays valid when a renderer's layout changes.
  EXPECT_EQ(signature(sectionView(section, &data, scheme)),
            signature(GetParam().expected(section, &data, scheme)));
}

// The match is exact: a capital letter, a trailing space or an empty type leads to the fallback
// label. So do chartValues and imageURL, which are names of data fields and not of section types.
INSTANTIATE_TEST_SUITE_P(Types, SectionDispatch,
                         ::testing::Values(DispatchCase{"metric", &metricSection},
                                           DispatchCase{"bulletList", &bulletListSection},
                                           DispatchCase{"progress", &progressSection},
                                           DispatchCase{"quote", &quoteSection},
                                           DispatchCase{"countdown", &countdownSection},
                                           DispatchCase{"Metric", &fallbackLabel},
                                           DispatchCase{"metric ", &fallbackLabel},
                                           DispatchCase{"bulletlist", &fallbackLabel},
                                           DispatchCase{"chartValues", &fallbackLabel},
                                           DispatchCase{"imageURL", &fallbackLabel},
                                           DispatchCase{"", &fallbackLabel}));

// A label as stored in the design and the text its header must show.
struct CasingCase {
  const char* label;
  const char* upper;
};

class SectionHeaderCasing : public ::testing::TestWithParam<CasingCase> {};

TEST_P(SectionHeaderCasing, UsesFullLocaleIndependentMapping) {
  const CustomizableWidgetSection section{"s", "metric", "d", GetParam().label, std::nullopt};
  const auto header = sectionHeader(section, distinctScheme());
  // Holds for the empty label too: it gives a header with empty text, whereas an absent label
  // gives no header.
  ASSERT_TRUE(header);
  EXPECT_EQ(as<views::Text>(*header).text, GetParam().upper);
  // A label is text from the design, not a key with placeholders like that of the quotation, so it
  // is marked verbatim.
  EXPECT_TRUE(as<views::Text>(*header).verbatim);
}

// The mapping may lengthen the text, so converting character by character is not enough: the six
// letters of straße become the seven of STRASSE, and the single characters U+FB01 and U+0149
// become two each. istanbul guards against the Turkish rule, under which a small i gets a dotted
// capital.
INSTANTIATE_TEST_SUITE_P(Labels, SectionHeaderCasing,
                         ::testing::Values(CasingCase{"Revenue", "REVENUE"},
                                           CasingCase{"straße", "STRASSE"},
                                           CasingCase{"\uFB01nal", "FINAL"},    // ﬁ ligature
                                           CasingCase{"istanbul", "ISTANBUL"},  // no dotted İ
                                           CasingCase{"\u0149", "\u02BCN"},     // ŉ
                                           CasingCase{"42 km/h", "42 KM/H"}, CasingCase{"", ""}));

TEST(SectionHeader, IsSemiboldCaption2InTheSecondaryColour) {
  const auto scheme = distinctScheme();
  // The section's type plays no part in the header's style; metric is merely a valid value here.
  const auto header = sectionHeader({"s", "metric", "d", "x", std::nullopt}, scheme);
  ASSERT_TRUE(header);
  EXPECT_EQ(
      fontOf(*header),
      views::Font::textStyle(views::TextStyle::caption2).weighted(views::FontWeight::semibold));
  EXPECT_EQ(foregroundColor(*header), secondaryOf(scheme));
}

TEST(SectionHeader, AbsentWithoutLabel) {
  // The result is an empty optional rather than an empty text node, so the caller has nothing to
  // add to its stack.
  EXPECT_FALSE(sectionHeader({"s", "metric", "d", std::nullopt, std::nullopt}, distinctScheme()));
}

}  // namespace
}  // namespace orvane::customizable
