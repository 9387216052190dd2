// The progress section: the ring's percent text, its track and arc, and the caption.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "case_name.hpp"
#include "customizable/progress_percent.hpp"
#include "customizable/section_renderers.hpp"
#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using namespace fixtures;

// Used as an input value; the percent for it must be the largest 64-bit integer.
constexpr double kInf = std::numeric_limits<double>::infinity();

// One progress value, as a fraction of 1, and the percent text it must give.
struct PercentCase {
  const char* name;
  friend void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.name; }
  std::optional<double> value;
  const char* shown;
};

class PercentTexts : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentTexts, AreTheTruncatedWholePercent) {
  CustomizableWidgetSectionData data;
  data.progressValue = GetParam().value;
  // The data pointer is set in every row, so "None" means data without a value; null data is
  // tested further down.
  const auto ring = progressRing(&data, distinctScheme());
  ASSERT_EQ(ring.children.size(), 3u);
  const auto& text = as<views::Text>(ring.children[2]);
  EXPECT_EQ(text.text, GetParam().shown);
  // The key is the same for each value, because the number goes into the text and not into the key
  // that is looked up.
  EXPECT_EQ(text.key, "%lld%%");
  EXPECT_FALSE(text.verbatim);
}

// The value times 100 is cut towards zero, not rounded: 0.425 gives 42.5 and shows 42, 0.999 shows
// 99. -0.009 gives -0.9 and shows "0%" without a minus sign. Results beyond 64 bits stop at the
// nearest limit, also when the product itself overflows, as 1.7e308 times 100 does. Not-a-number
// and no value both show 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PercentTexts,
    ::testing::Values(PercentCase{"Fraction", 0.425, "42%"}, PercentCase{"AlmostOne", 0.999, "99%"},
                      PercentCase{"Negative", -0.5, "-50%"}, PercentCase{"AboveOne", 1.5, "150%"},
                      PercentCase{"NegativeBelowOnePercent", -0.009, "0%"},
                      PercentCase{"None", std::nullopt, "0%"},
                      PercentCase{"HugePositive", 1e300, "9223372036854775807%"},
                      PercentCase{"HugeNegative", -1e300, "-9223372036854775808%"},
                      PercentCase{"ProductOverflowsToInfinity", 1.7e308, "9223372036854775807%"},
                      PercentCase{"Infinite", kInf, "9223372036854775807%"},
                      PercentCase{"NotANumber", std::nan(""), "0%"}),
    fixtures::CaseName{});

// Just inside and just outside the 64-bit range (2^63 is about 9.223e18).
TEST(ProgressPercent, EdgesOfTheSignedRange) {
  // 9.3e16 times 100 is 9.3e18, above the limit, and is held there; 9.2e18 still fits and is
  // converted. The range has to be settled before the conversion, since in C++ casting a double
  // that does not fit into int64_t is undefined.
  EXPECT_EQ(progressPercent(9.3e16), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(progressPercent(-9.3e16), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(progressPercent(9.2e16), static_cast<int64_t>(std::trunc(9.2e16 * 100)));
  EXPECT_EQ(progressPercent(-9.2e16), static_cast<int64_t>(std::trunc(-9.2e16 * 100)));
}

TEST(ProgressRing, IsATrackAnArcFromTheTopAndThePercent) {
  const auto scheme = distinctScheme();
  CustomizableWidgetSectionData data;
  data.progressValue = 0.425;
  const auto ring = progressRing(&data, scheme);
  EXPECT_EQ(as<views::ZStack>(ring).alignment, views::Alignment::center);
  ASSERT_EQ(ring.children.size(), 3u);

  const auto& track = ring.children[0];
  EXPECT_TRUE(is<views::Circle>(track));
  const auto trackStroke = first<views::Stroke>(track);
  ASSERT_TRUE(trackStroke);
  // The track is a faint full circle in the secondary colour and has no trim check; its plain line
  // ends differ from the round ones of the arc.
  EXPECT_EQ(trackStroke->color, secondaryOf(scheme).opacity(0.2));
  EXPECT_EQ(trackStroke->lineWidth, 5);
  EXPECT_EQ(trackStroke->lineCap, views::LineCap::butt);
  EXPECT_EQ(trackStroke->lineJoin, views::LineJoin::miter);
  EXPECT_EQ(trackStroke->miterLimit, 10);

  const auto& arc = ring.children[1];
  EXPECT_TRUE(is<views::Circle>(arc));
  // The order matters: the trim cuts the circle's outline, the stroke then draws what is left, and
  // the rotation turns the result. The std::get calls below rely on these positions.
  ASSERT_EQ(arc.modifiers.size(), 3u);  // trim, then stroke, then rotation
  const auto& trim = std::get<views::Trim>(arc.modifiers[0]);
  EXPECT_EQ(trim.from, 0);
  EXPECT_EQ(trim.to, 0.425);
  const auto& stroke = std::get<views::Stroke>(arc.modifiers[1]);
  EXPECT_EQ(stroke.color, accentOf(scheme));
  EXPECT_EQ(stroke.lineWidth, 5);
  EXPECT_EQ(stroke.lineCap, views::LineCap::round);
  // A circle's outline starts at three o'clock, so a quarter turn back makes the arc begin at the
  // top.
  EXPECT_EQ(std::get<views::RotationEffect>(arc.modifiers[2]).degrees, -90);

  const auto& percent = ring.children[2];
  EXPECT_EQ(fontOf(percent),
            views::Font::textStyle(views::TextStyle::caption2).weighted(views::FontWeight::bold));
  EXPECT_EQ(foregroundColor(percent), primaryOf(scheme));
}

// The arc takes the raw fraction: 1.5 stays 1.5, in line with the "150%" of the text. Null data
// gives a trim from 0 to 0, so no arc.
TEST(ProgressRing, ArcIsNotClampedAndIsEmptyWithoutData) {
  CustomizableWidgetSectionData over;
  over.progressValue = 1.5;
  EXPECT_EQ(first<views::Trim>(progressRing(&over, distinctScheme()).children[1])->to, 1.5);
  EXPECT_EQ(first<views::Trim>(progressRing(nullptr, distinctScheme()).children[1])->to, 0);
}

TEST(ProgressSection, PutsTheCaptionBesideARingOfFortyPoints) {
  const auto scheme = distinctScheme();
  CustomizableWidgetSectionData data;
  data.progressValue = 0.5;
  data.progressLabel = "Half way";
  // The section's label is "Unused" because this section does not draw it; the caption comes from
  // progressLabel in the data.
  const auto node = progressSection({"s", "progress", "d", "Unused", std::nullopt}, &data, scheme);
  const auto& stack = as<views::HStack>(node);
  EXPECT_EQ(stack.alignment, views::VerticalAlignment::center);
  EXPECT_EQ(stack.spacing, 10.0);
  ASSERT_EQ(node.children.size(), 2u);
  // The size is set on the ring, not on the whole section, so the caption beside it is free to
  // take its own width.
  const auto frame = first<views::Frame>(node.children[0]);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 40.0);
  EXPECT_EQ(frame->height, 40.0);
  EXPECT_EQ(texts(node), (std::vector<std::string>{"50%", "Half way"}));
  EXPECT_EQ(fontOf(node.children[1]), views::Font::textStyle(views::TextStyle::caption));
  EXPECT_EQ(foregroundColor(node.children[1]), secondaryOf(scheme));
}

// The section has a label, yet the ring is the only child: without data there is no progressLabel,
// the label does not replace it, and no empty caption is added.
TEST(ProgressSection, WithoutDataShowsTheRingAlone) {
  const auto node =
      progressSection({"s", "progress", "d", "Label", std::nullopt}, nullptr, distinctScheme());
  ASSERT_EQ(node.children.size(), 1u);
  EXPECT_EQ(texts(node), std::vector<std::string>{"0%"});
}

}  // namespace
}  // namespace orvane::customizable
