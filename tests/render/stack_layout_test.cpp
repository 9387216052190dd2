// The layout rules on hand-built trees: stack spacing and sharing, spacers, frames, padding,
// overlays and line limits, checked as frames in points.
#include <gtest/gtest.h>

#include "views/builder.hpp"
#include "widget_fixture.hpp"

namespace orvane::render {
namespace {

using namespace orvane::views;
using testing::findAllOf;
using testing::findText;
using testing::WidgetFixture;
using WidgetFamily = catalogue::WidgetFamily;

constexpr double kTolerance = 0.01;
// Has to be wider than the 332 points of a medium tile's content, or the tests that expect a
// single line to end in an ellipsis would find none.
const std::string kLongText =
    "A rather long line of text that cannot possibly fit into the width of a single widget";

// A filled rectangle of a fixed size, to stand for any inflexible child.
Node block(double width, double height) {
  // The order of the modifiers matters to PaddingSize, which counts root.layers from the inside:
  // shape, fill, then this fixed frame at index 2. Tests find the blocks again by their
  // RoundedRectangle primitive, so a test that counts them must draw no other rounded rectangles.
  return roundedRectangle(0).fill(kRed).frame(width, height);
}

// Copies the rectangles out, so a caller may pass nodes found in a temporary layout: the pointers
// are good until that statement ends, the returned values for longer.
std::vector<Rect> frames(const std::vector<const LaidOutNode*>& nodes) {
  std::vector<Rect> out;
  for (const LaidOutNode* n : nodes) out.push_back(n->frame());
  return out;
}

struct SpacingCase {
  // nullopt asks the stack for its default gap, which the table expects to be 8; it is a different
  // request from an explicit 0.0.
  std::optional<double> spacing;
  double expected;
};

class StackSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(StackSpacing, NeighboursAreTheSpacingApartAlongEitherAxis) {
  WidgetFixture f;
  const auto [spacing, expected] = GetParam();
  const auto across = frames(findAllOf<RoundedRectangle>(
      f.layout(hstack(VerticalAlignment::center, spacing, block(20, 10), block(30, 10)),
               WidgetFamily::systemMedium)));
  ASSERT_EQ(across.size(), 2u);
  EXPECT_NEAR(across[1].minX() - across[0].maxX(), expected, kTolerance);
  const auto down = frames(findAllOf<RoundedRectangle>(
      f.layout(vstack(HorizontalAlignment::center, spacing, block(20, 10), block(30, 10)),
               WidgetFamily::systemMedium)));
  ASSERT_EQ(down.size(), 2u);
  EXPECT_NEAR(down[1].minY() - down[0].maxY(), expected, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Spacings, StackSpacing,
                         ::testing::Values(SpacingCase{std::nullopt, 8}, SpacingCase{0.0, 0},
                                           SpacingCase{12.0, 12}));

TEST(StackSharing, TheLeastFlexibleChildIsServedFirst) {
  // Offered in order, the long text would take half the row and truncate there; offered by
  // flexibility, the short text takes what it needs and the long one the rest.
  WidgetFixture f;
  // With lineLimit(1) the long text can't wrap, so a shortage of width has to show as an ellipsis.
  // Spacing 0 leaves the two frames touching, which the edge checks below rely on.
  const auto layout = f.layout(
      hstack(VerticalAlignment::center, 0.0, verbatim(kLongText).lineLimit(1), verbatim("Short")),
      WidgetFamily::systemMedium);
  const auto ideal = f.layout(verbatim("Short"), WidgetFamily::systemMedium);
  const LaidOutNode* longText = findText(layout, kLongText);
  const LaidOutNode* shortText = findText(layout, "Short");
  ASSERT_TRUE(longText && shortText);
  EXPECT_NEAR(shortText->frame().width, findText(ideal, "Short")->frame().width, kTolerance);
  // The row fills the content from edge to edge: a medium tile's content starts at 16 and is 332
  // wide, so it ends at 348.
  EXPECT_NEAR(longText->frame().minX(), 16, kTolerance);
  EXPECT_NEAR(shortText->frame().maxX(), 348, 0.5);
  EXPECT_NEAR(longText->frame().maxX(), shortText->frame().minX(), kTolerance);
  EXPECT_TRUE(longText->shaped->isEllipsized());
}

struct SpacerCase {
  WidgetFamily family;
  double blockWidth;
  double expectedSpacer;
};

class SpacerLength : public ::testing::TestWithParam<SpacerCase> {};

TEST_P(SpacerLength, TakesWhatIsFreeButNeverLessThanItsMinimum) {
  WidgetFixture f;
  const auto [family, width, expected] = GetParam();
  const auto layout = f.layout(
      hstack(VerticalAlignment::center, 0.0, block(width, 10), spacer(20.0), block(width, 10)),
      family);
  const auto spacers = findAllOf<views::Spacer>(layout);
  ASSERT_EQ(spacers.size(), 1u);
  EXPECT_NEAR(spacers[0]->frame().width, expected, kTolerance);
  const auto blocks = frames(findAllOf<RoundedRectangle>(layout));
  EXPECT_NEAR(blocks[1].minX() - blocks[0].maxX(), expected, kTolerance);
}

// Two 50-point blocks leave 332 - 100 = 232 points on a medium tile and 138 - 100 = 38 on a small
// one, both above the minimum of 20. Two of 60 leave 138 - 120 = 18, so the spacer keeps its 20
// and the row becomes 140 wide, 2 more than the content.
INSTANTIATE_TEST_SUITE_P(FreeLength, SpacerLength,
                         ::testing::Values(SpacerCase{WidgetFamily::systemMedium, 50, 332 - 100},
                                           SpacerCase{WidgetFamily::systemSmall, 50, 138 - 100},
                                           SpacerCase{WidgetFamily::systemSmall, 60, 20}));

TEST(SpacerLength, ASpacerLeavesTheTextAllButItsMinimum) {
  WidgetFixture f;
  // Without an argument the spacer has a minimum of 8. The text wants more than the row holds, so
  // it gets 332 - 8 = 324 and the spacer shrinks to 8.
  const auto layout =
      f.layout(hstack(VerticalAlignment::center, 0.0, verbatim(kLongText).lineLimit(1), spacer()),
               WidgetFamily::systemMedium);
  EXPECT_NEAR(findText(layout, kLongText)->frame().width, 332 - 8, kTolerance);
}

struct AlignmentCase {
  Alignment alignment;
  double fx, fy;  // where the text sits in the free room: 0 leading/top ... 1 trailing/bottom
};

// Within this namespace the name hides views::FlexibleFrame, which a using-directive brings in, so
// the tests must write views:: to reach the modifier.
class FlexibleFrame : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(FlexibleFrame, InfiniteBoundsTakeTheWholeOfferAndAlignTheContent) {
  WidgetFixture f;
  const auto [alignment, fx, fy] = GetParam();
  const auto layout = f.layout(
      verbatim("Hi").frame(
          views::FlexibleFrame().maxWidth(kInfinity).maxHeight(kInfinity).alignment(alignment)),
      WidgetFamily::systemMedium);
  const Rect frame = layout.root.frame();
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(frame, (Rect{16, 16, 332, 138}));
  const Rect text = layout.root.contentFrame();
  // The free room is the offer less the text. A text 12 wide with fx 0.5 would start at 16 + (332
  // - 12) * 0.5 = 176, and with fx 1 at 336, ending at 348.
  EXPECT_NEAR(text.x, 16 + (332 - text.width) * fx, kTolerance);
  EXPECT_NEAR(text.y, 16 + (138 - text.height) * fy, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Alignments, FlexibleFrame,
                         ::testing::Values(AlignmentCase{Alignment::topLeading, 0, 0},
                                           AlignmentCase{Alignment::center, 0.5, 0.5},
                                           AlignmentCase{Alignment::trailing, 1, 0.5},
                                           AlignmentCase{Alignment::bottomTrailing, 1, 1}));

TEST(FlexibleFrame, AWidthBoundAloneKeepsTheContentsHeight) {
  WidgetFixture f;
  const auto layout =
      f.layout(verbatim("Hi").frame(
                   views::FlexibleFrame().maxWidth(kInfinity).alignment(Alignment::leading)),
               WidgetFamily::systemMedium);
  EXPECT_NEAR(layout.root.frame().width, 332, kTolerance);
  EXPECT_NEAR(layout.root.frame().height, layout.root.contentFrame().height, kTolerance);
  EXPECT_NEAR(layout.root.contentFrame().x, 16, kTolerance);
}

struct PaddingCase {
  Edges edges;
  // One where the edge set includes that side and zero where it doesn't; the test multiplies them
  // by the inset of 5.
  double top, leading, bottom, trailing;
};

class PaddingSize : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PaddingSize, GrowsTheContentByItsInsetsAndTheBackgroundFillsThat) {
  WidgetFixture f;
  const auto c = GetParam();
  const auto layout =
      f.layout(block(40, 20).padding(c.edges, 5).background(kGray), WidgetFamily::systemSmall);
  const LaidOutNode& root = layout.root;
  // layers: shape, fill, fixed frame, padding, background.
  const Rect content = root.layers[2], padded = root.layers[3];
  EXPECT_NEAR(padded.width, 40 + 5 * (c.leading + c.trailing), kTolerance);
  EXPECT_NEAR(padded.height, 20 + 5 * (c.top + c.bottom), kTolerance);
  // Leading and top insets shift the content inside the padded box. Trailing and bottom ones leave
  // its origin alone and show up just in the size.
  EXPECT_NEAR(content.x - padded.x, 5 * c.leading, kTolerance);
  EXPECT_NEAR(content.y - padded.y, 5 * c.top, kTolerance);
  EXPECT_EQ(root.frame(), padded);
}

INSTANTIATE_TEST_SUITE_P(Edges, PaddingSize,
                         ::testing::Values(PaddingCase{Edges::all, 1, 1, 1, 1},
                                           PaddingCase{Edges::horizontal, 0, 1, 0, 1},
                                           PaddingCase{Edges::vertical, 1, 0, 1, 0},
                                           PaddingCase{Edges::leading, 0, 1, 0, 0},
                                           PaddingCase{Edges::bottom, 0, 0, 1, 0}));

TEST(Overlay, IsOfferedAndGivenTheFrameOfWhatItCovers) {
  WidgetFixture f;
  // The overlay's circle has no fixed frame, so its size comes from what it is offered. The
  // 100-point block makes the column much wider than the 8-point circle, so an overlay offered the
  // column's room would stand out.
  const auto layout =
      f.layout(vstack(HorizontalAlignment::leading, 0.0, block(100, 30),
                      circle().fill(kRed).frame(8, 8).overlay(circle().stroke(Stroke{kRed, 2}))),
               WidgetFamily::systemSmall);
  const auto circles = findAllOf<views::Circle>(layout);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[1]->frame(), circles[0]->frame());
  EXPECT_NEAR(circles[0]->frame().width, 8, kTolerance);
}

TEST(VStackAlignment, PlacesNarrowerChildrenAcrossTheWidestOne) {
  WidgetFixture f;
  for (auto [alignment, fx] :
       {std::pair{HorizontalAlignment::leading, 0.0}, std::pair{HorizontalAlignment::center, 0.5},
        std::pair{HorizontalAlignment::trailing, 1.0}}) {
    const auto blocks = frames(findAllOf<RoundedRectangle>(f.layout(
        vstack(alignment, 0.0, block(100, 10), block(40, 10)), WidgetFamily::systemSmall)));
    // The column is as wide as its widest child, which leaves 100 - 40 = 60 points beside the
    // narrow one: offsets of 0, 30 and 60.
    EXPECT_NEAR(blocks[1].minX() - blocks[0].minX(), 60 * fx, kTolerance);
  }
}

struct LineLimitCase {
  std::optional<int64_t> lineLimit;
  int expectedLines;  // 0: more than two, all of the text
  bool ellipsized;
};

class LineLimit : public ::testing::TestWithParam<LineLimitCase> {};

TEST_P(LineLimit, CutsTheTextAtTheLastAllowedLineWithAnEllipsis) {
  WidgetFixture f;
  const auto [lineLimit, expectedLines, ellipsized] = GetParam();
  Node text = verbatim(kLongText).font(Font::textStyle(TextStyle::caption));
  if (lineLimit) text = std::move(text).lineLimit(*lineLimit);
  // The bound of 120 is below the 138 points of a small tile's content, so it is what sets the
  // wrapping width.
  const auto layout = f.layout(std::move(text).frame(views::FlexibleFrame().maxWidth(120)),
                               WidgetFamily::systemSmall);
  const LaidOutNode* node = findText(layout, kLongText);
  ASSERT_TRUE(node && node->shaped);
  const double line =
      f.typesetter().lineHeight(resolveTypeface(Font::textStyle(TextStyle::caption)));
  if (expectedLines > 0) {
    EXPECT_EQ(node->shaped->lineCount(), expectedLines);
    EXPECT_NEAR(node->frame().height, expectedLines * line, 0.5);
  } else {
    EXPECT_GT(node->shaped->lineCount(), 2);
  }
  EXPECT_EQ(node->shaped->isEllipsized(), ellipsized);
  EXPECT_LE(node->frame().width, 120 + kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Limits, LineLimit,
                         ::testing::Values(LineLimitCase{1, 1, true}, LineLimitCase{2, 2, true},
                                           LineLimitCase{std::nullopt, 0, false}));

TEST(LineLimit, TextWithoutALimitWrapsOnlyAsFarAsTheOfferedHeightHolds) {
  WidgetFixture f;
  // The three copies need far more than 40 points of height at a width of 100, so the offered
  // height does the cutting although no limit is set.
  const auto layout =
      f.layout(verbatim(kLongText + " " + kLongText + " " + kLongText).frame(100, 40),
               WidgetFamily::systemSmall);
  const LaidOutNode& root = layout.root;
  EXPECT_LE(root.contentFrame().height, 40 + kTolerance);
  EXPECT_TRUE(root.shaped->isEllipsized());
}

// A line limit counts the lines of all paragraphs, and text with line breaks offered the height
// of one line shows one (pango limits each paragraph on its own).
TEST(LineLimit, CountsTheLinesOfEveryParagraph) {
  WidgetFixture f;
  const std::string paragraphs = "First line.\nSecond line.\nThird line.\nFourth line.";
  // One line plus a point of slack, used as the height in the last case, holds a single line but
  // not two.
  const double line =
      f.typesetter().lineHeight(resolveTypeface(Font::textStyle(TextStyle::caption)));
  const struct {
    const char* what;
    Node text;
    int lines;
  } cases[] = {
      {"a limit of two",
       verbatim(paragraphs)
           .font(Font::textStyle(TextStyle::caption))
           .lineLimit(2)
           .frame(views::FlexibleFrame().maxWidth(200)),
       2},
      {"a limit of one",
       verbatim(paragraphs)
           .font(Font::textStyle(TextStyle::caption))
           .lineLimit(1)
           .frame(views::FlexibleFrame().maxWidth(200)),
       1},
      {"the height of one line",
       verbatim(paragraphs).font(Font::textStyle(TextStyle::caption)).frame(200, line + 1), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto layout = f.layout(Node(c.text), WidgetFamily::systemMedium);
    const LaidOutNode* node = findText(layout, paragraphs);
    ASSERT_TRUE(node && node->shaped);
    EXPECT_EQ(node->shaped->lineCount(), c.lines);
    EXPECT_TRUE(node->shaped->isEllipsized());
    // This measures the shaped text and not the node's frame, which in the last case is line + 1
    // high.
    EXPECT_NEAR(node->shaped->size().height, c.lines * line, 0.5);
  }
}

TEST(ForEachInAStack, ItsElementsAreStackedAndItCoversThem) {
  WidgetFixture f;
  const std::vector<int> elements{1, 2, 3};
  // The stack's spacing of 4 must hold between the sibling and the first element as well as
  // between the elements, so the tops of the blocks lie at 0, 14, 28 and 42 from the first.
  const auto layout = f.layout(vstack(HorizontalAlignment::leading, 4.0, block(10, 10),
                                      forEach(
                                          elements, [](int, int64_t i) -> Identity { return i; },
                                          [](int, int64_t) { return block(20, 10); })),
                               WidgetFamily::systemSmall);
  const auto blocks = frames(findAllOf<RoundedRectangle>(layout));
  ASSERT_EQ(blocks.size(), 4u);
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_NEAR(blocks[i].minY() - blocks[i - 1].maxY(), 4, kTolerance);
  }
  const auto forEachNodes = findAllOf<views::ForEach>(layout);
  ASSERT_EQ(forEachNodes.size(), 1u);
  // blocks[0] is the sibling outside the ForEach. The first and last elements span the middle one
  // too, so their union is the box of all three, 20 by 38.
  EXPECT_EQ(forEachNodes[0]->frame(), blocks[1].united(blocks[3]));
}

}  // namespace
}  // namespace orvane::render
