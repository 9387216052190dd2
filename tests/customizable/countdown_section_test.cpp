// The countdown section: a caption above a figure that is always "--".
#include <gtest/gtest.h>

#include "case_name.hpp"
#include "customizable/section_renderers.hpp"
#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using namespace fixtures;

// One row of the caption table: the inputs of one section and the texts it must show, from top to
// bottom.
struct CaptionCase {
  const char* name;
  // GoogleTest finds this overload by argument-dependent lookup, so a failing row is reported by
  // its name and not as raw bytes.
  friend void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }
  std::optional<std::string> sectionLabel;
  std::optional<std::string> countdownLabel;  // in the data
  // False passes a null data pointer, and then countdownLabel has no effect on the row.
  bool withData;
  std::vector<std::string> shown;
};

class CountdownCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CountdownCaptions, PreferTheDataThenTheLabelAsWritten) {
  CustomizableWidgetSectionData data;
  data.countdownLabel = GetParam().countdownLabel;
  // A target is set so that the rows with data show the figure staying "--" even when there is a
  // date to count to.
  data.countdownTarget = records::Date{1e9};  // far in the future; never read
  const auto node = countdownSection({"s", "countdown", "d", GetParam().sectionLabel, std::nullopt},
                                     GetParam().withData ? &data : nullptr, distinctScheme());
  EXPECT_EQ(texts(node), GetParam().shown);
}

// The last row has no label in either place: the caption is left out altogether, so "--" is the
// only text and no empty line stands above it.
INSTANTIATE_TEST_SUITE_P(
    Table, CountdownCaptions,
    ::testing::Values(
        CaptionCase{"DataLabelWins", "Launch", "Days to launch", true, {"Days to launch", "--"}},
        CaptionCase{
            "SectionLabelNotUpperCased", "Launch day", std::nullopt, false, {"Launch day", "--"}},
        CaptionCase{"DataWithoutLabel", "Launch day", std::nullopt, true, {"Launch day", "--"}},
        CaptionCase{"Neither", std::nullopt, std::nullopt, true, {"--"}}),
    fixtures::CaseName{});

TEST(CountdownSection, FigureIsALocalizedBoldTitleInTheAccentColour) {
  const auto scheme = distinctScheme();
  const auto node =
      countdownSection({"s", "countdown", "d", "Label", std::nullopt}, nullptr, scheme);
  const auto& stack = as<views::VStack>(node);
  EXPECT_EQ(stack.alignment, views::HorizontalAlignment::leading);
  EXPECT_EQ(stack.spacing, 2.0);
  // ASSERT, because the two children are indexed below.
  ASSERT_EQ(node.children.size(), 2u);
  const auto& caption = node.children[0];
  EXPECT_EQ(fontOf(caption), views::Font::textStyle(views::TextStyle::caption));
  EXPECT_EQ(foregroundColor(caption), secondaryOf(scheme));
  const auto& figure = node.children[1];
  // Not verbatim: the figure is looked up under the key "--", so a translation can replace it.
  EXPECT_FALSE(as<views::Text>(figure).verbatim);
  EXPECT_EQ(as<views::Text>(figure).key, "--");
  EXPECT_EQ(fontOf(figure),
            views::Font::textStyle(views::TextStyle::title3).weighted(views::FontWeight::bold));
  EXPECT_EQ(foregroundColor(figure), accentOf(scheme));
}

}  // namespace
}  // namespace orvane::customizable
