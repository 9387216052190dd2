// The bundle's real widgets laid out: the header row, feed rows, line limits, empty states and
// the widget's bounds, checked as frames in points.
#include <gtest/gtest.h>

#include "customizable/widget_entry.hpp"
#include "widget_fixture.hpp"

namespace orvane::render {
namespace {

using namespace testing;
using catalogue::AnyEntry;

// Lays out the bundle's widgets for entries made in place, looks nodes up by the text or symbol
// they show, and compares their frames with the widget's content rectangle. Most suites are
// parameterized: a table gives kind, family and entry, and one test body runs once per row. The
// lookups return null when nothing matches, so a test asserts the pointers before it reads a
// frame. Half a point of play absorbs rounding in the text and symbol metrics; exact frame
// equality is asked for only of the root.
constexpr double kTolerance = 0.5;

// This string is both the input and the search key. findText compares a Text's full string, so a
// node is found by it even when the shaped lines show just the beginning. It has to stay long
// enough to overflow four lines in the large family, or the ellipsis checks fail.
const std::string kLong =
    "An unusually long piece of text that keeps going well past the edge of any widget, on and "
    "on, far longer than two or four lines of a small font could ever hold, and then it goes on "
    "again, repeating itself for good measure until there is no doubt at all that it overflows "
    "whatever the family, the font or the width it is given to live in";

std::string familyText(WidgetFamily f) {
  return std::string(catalogue::familyName(f));
}

// The icon and title must equal what the widget draws, since the lookups compare whole strings and
// do not match prefixes.
struct WidgetCase {
  std::string kind;
  WidgetFamily family;
  AnyEntry entry;
  std::string icon;   // the header's symbol
  std::string title;  // the header's title
};

// GoogleTest uses this to name the parameter in its output; without it a failing case would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const WidgetCase& c) {
  return os << c.kind << " " << familyText(c.family);
}

// Two families for each of five widget kinds, shared by the header and bounds suites, so a row
// added here is checked by both. The lists are filled so that the body has real rows beneath the
// header.
std::vector<WidgetCase> everyWidgetWithData() {
  using F = WidgetFamily;
  // One item is copied four times into the feeds, so their rows share an id. That is fine here, as
  // the suites using this table find nodes by what they show or visit them in turn.
  auto item = feedItem(1, "Pipeline Completed", 120);
  item.productType = "podcast";
  item.contentIcon = "gearshape.2.fill";
  item.subtitle = "Daily Digest finished";
  return {
      {"AgentStatusWidget", F::systemSmall, agents(1, "Research Agent"), "cpu.fill", "Agents"},
      {"AgentStatusWidget", F::systemMedium, agents(2, "Research Agent"), "cpu.fill", "Agents"},
      {"FeedHighlightsWidget", F::systemMedium, feed({item, item, item, item}), "sparkles",
       "AI Feed"},
      {"FeedHighlightsWidget", F::systemLarge, feed({item, item, item, item}), "sparkles",
       "AI Feed"},
      {"NewsDigestWidget", F::systemMedium, digest("Morning briefing", "Three things", 3, {"One"}),
       "newspaper.fill", "News Digest"},
      {"NewsDigestWidget", F::systemLarge,
       digest("Morning briefing", "Three things", 3, {"One", "Two", "Three", "Four", "Five"}),
       "newspaper.fill", "News Digest"},
      {"PipelineTriggerWidget", F::systemSmall, pipelines({"Daily Summarizer"}), "bolt.fill",
       "Pipelines"},
      {"PipelineTriggerWidget", F::systemMedium, pipelines({"A", "B", "C", "D"}), "bolt.fill",
       "Pipelines"},
      {"ToDoFocusWidget", F::systemSmall, tasks({"Renew passport"}), "checkmark.circle.fill",
       "Focus"},
      {"ToDoFocusWidget", F::systemMedium, tasks({"One", "Two", "Three", "Four"}),
       "checkmark.circle.fill", "Focus"},
  };
}

class HeaderRow : public ::testing::TestWithParam<WidgetCase> {};

TEST_P(HeaderRow, SitsAtTheTopWithTheSparkleAtTheTrailingEdge) {
  WidgetFixture f;
  const WidgetCase& c = GetParam();
  const auto layout = f.layout(c.kind, c.family, c.entry);
  const Rect content = layout.geometry.content();
  const LaidOutNode* icon = findSymbol(layout, c.icon);
  const LaidOutNode* title = findText(layout, c.title);
  // The feed's own header icon is "sparkles". The exact name comparison in findSymbol keeps the
  // two symbols apart.
  const LaidOutNode* sparkle = findSymbol(layout, "sparkle");
  ASSERT_TRUE(icon && title && sparkle);
  EXPECT_NEAR(icon->frame().minX(), content.minX(), kTolerance);
  // Icon and title are centred on one line, so the shorter of the two starts lower. The smaller
  // minY is the row's top, whichever of them is taller.
  EXPECT_NEAR(std::min(icon->frame().minY(), title->frame().minY()), content.minY(), kTolerance);
  // The gap is 6 points: an icon that ends at x = 30 puts the title at 36, give or take the
  // tolerance.
  EXPECT_NEAR(title->frame().minX(), icon->frame().maxX() + 6, kTolerance);
  EXPECT_NEAR(sparkle->frame().maxX(), content.maxX(), kTolerance);
  // One row: all three centred on the same line.
  EXPECT_NEAR(title->frame().midY(), icon->frame().midY(), kTolerance);
  EXPECT_NEAR(sparkle->frame().midY(), icon->frame().midY(), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(EveryWidget, HeaderRow, ::testing::ValuesIn(everyWidgetWithData()));

class WidgetBounds : public ::testing::TestWithParam<WidgetCase> {};

TEST_P(WidgetBounds, EveryNodeLiesInsideTheContentArea) {
  WidgetFixture f;
  const WidgetCase& c = GetParam();
  const auto layout = f.layout(c.kind, c.family, c.entry);
  const Rect content = layout.geometry.content();
  // Counts visits so that a nearly empty tree cannot pass simply because there was nothing to
  // check; at least six nodes are required below.
  int checked = 0;
  forEachLaidOut(layout.root, [&](const LaidOutNode& n, int) {
    ++checked;
    // EXPECT lets the walk go on after a failure, so one run reports each node that sticks out,
    // with its primitive's variant index and its frame.
    EXPECT_TRUE(content.contains(n.frame(), kTolerance))
        << n.node->primitive.index() << " at " << n.frame().x << "," << n.frame().y << " "
        << n.frame().width << "x" << n.frame().height;
  });
  EXPECT_GT(checked, 5);
}

INSTANTIATE_TEST_SUITE_P(EveryWidget, WidgetBounds, ::testing::ValuesIn(everyWidgetWithData()));

TEST(FeedRow, TheAgeIsPushedToTheTrailingEdgeAndTheTitleFollowsTheBar) {
  WidgetFixture f;
  // The ages are chosen to give three different labels: 30 s shows "now", 300 s is "5m" and 10800
  // s is "3h". The last title is too long for its row, so it competes with the age for width.
  const auto layout = f.layout(
      "FeedHighlightsWidget", WidgetFamily::systemMedium,
      feed({feedItem(1, "First", 30), feedItem(2, "Second", 300), feedItem(3, kLong, 3 * 3600)}));
  const Rect content = layout.geometry.content();
  // The rounded rectangles are taken to be the rows' bars, in the order the tree is walked. The
  // count must be exactly three, both to keep bars[i] in range and because an extra rounded
  // rectangle elsewhere would shift the pairing with the rows.
  const auto bars = findAllOf<views::RoundedRectangle>(layout);
  ASSERT_EQ(bars.size(), 3u);
  const std::pair<const char*, std::string> rows[] = {
      {"now", "First"}, {"5m", "Second"}, {"3h", kLong}};
  for (std::size_t i = 0; i < 3; ++i) {
    const LaidOutNode* age = findText(layout, rows[i].first);
    const LaidOutNode* title = findText(layout, rows[i].second);
    ASSERT_TRUE(age && title) << rows[i].first;
    EXPECT_NEAR(age->frame().maxX(), content.maxX(), kTolerance) << rows[i].first;
    EXPECT_NEAR(bars[i]->frame().minX(), content.minX(), kTolerance);
    EXPECT_NEAR(bars[i]->frame().height, 20, kTolerance);
    EXPECT_NEAR(title->frame().minX(), bars[i]->frame().maxX() + 8, kTolerance);
    EXPECT_NEAR(title->frame().midY(), bars[i]->frame().midY(), kTolerance);
    // No tolerance here: even the overflowing title has to end before its age begins.
    EXPECT_LT(title->frame().maxX(), age->frame().minX());
    // The first row has no bar above it, and i - 1 would wrap around for an unsigned zero.
    if (i > 0) {
      EXPECT_GT(bars[i]->frame().minY(), bars[i - 1]->frame().maxY());
    }
  }
}

struct LimitCase {
  std::string kind;
  WidgetFamily family;
  AnyEntry entry;
  int lines;
};

// The limit is printed too, because kind and family alone do not tell the large digest's 4-line
// summary from its 1-line finding.
std::ostream& operator<<(std::ostream& os, const LimitCase& c) {
  return os << c.kind << " " << familyText(c.family) << " " << c.lines;
}

class LongText : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LongText, IsCutAtItsLineLimitWithAnEllipsisAndStaysInTheWidget) {
  WidgetFixture f;
  const LimitCase& c = GetParam();
  const auto layout = f.layout(c.kind, c.family, c.entry);
  const LaidOutNode* text = findText(layout, kLong);
  // The shaped text is tested before use, since the line count and the ellipsis flag are read
  // through it.
  ASSERT_TRUE(text && text->shaped);
  // The exact count shows that the text fills its allowance, and the ellipsis shows that more was
  // left over; a text that just fitted would pass the first check and fail the second.
  EXPECT_EQ(text->shaped->lineCount(), c.lines);
  EXPECT_TRUE(text->shaped->isEllipsized());
  EXPECT_TRUE(layout.geometry.content().contains(text->frame(), kTolerance));
}

// Each row puts the long string in one place, so the lookup is unambiguous. For the digest that
// place moves from headline to summary to finding, with limits of 2, then 2 or 4 by family, then
// 1.
INSTANTIATE_TEST_SUITE_P(
    LineLimits, LongText,
    ::testing::Values(
        LimitCase{"AgentStatusWidget", WidgetFamily::systemSmall, agents(1, kLong), 1},
        LimitCase{"AgentStatusWidget", WidgetFamily::systemMedium, agents(1, kLong), 1},
        LimitCase{"FeedHighlightsWidget", WidgetFamily::systemMedium, feed({feedItem(1, kLong, 0)}),
                  1},
        LimitCase{"NewsDigestWidget", WidgetFamily::systemMedium, digest(kLong), 2},
        LimitCase{"NewsDigestWidget", WidgetFamily::systemMedium, digest("Headline", kLong), 2},
        LimitCase{"NewsDigestWidget", WidgetFamily::systemLarge, digest("Headline", kLong), 4},
        LimitCase{"NewsDigestWidget", WidgetFamily::systemLarge, digest("H", "S", 1, {kLong}), 1},
        LimitCase{"PipelineTriggerWidget", WidgetFamily::systemSmall, pipelines({kLong}), 2},
        LimitCase{"PipelineTriggerWidget", WidgetFamily::systemMedium, pipelines({kLong}), 1},
        LimitCase{"ToDoFocusWidget", WidgetFamily::systemSmall, tasks({kLong}), 2},
        LimitCase{"ToDoFocusWidget", WidgetFamily::systemMedium, tasks({kLong}), 1}));

// Here the icon is the symbol above the message, not the header's: the empty digest shows
// "newspaper", while its header uses "newspaper.fill".
struct EmptyCase {
  std::string kind;
  WidgetFamily family;
  AnyEntry entry;
  std::string icon;
  std::string message;
};

std::ostream& operator<<(std::ostream& os, const EmptyCase& c) {
  return os << c.kind << " " << familyText(c.family);
}

class EmptyState : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyState, IsCentredAcrossAndInTheRoomBelowTheHeader) {
  WidgetFixture f;
  const EmptyCase& c = GetParam();
  const auto layout = f.layout(c.kind, c.family, c.entry);
  const Rect content = layout.geometry.content();
  const LaidOutNode* icon = findSymbol(layout, c.icon);
  const LaidOutNode* message = findText(layout, c.message);
  const LaidOutNode* sparkle = findSymbol(layout, "sparkle");
  ASSERT_TRUE(icon && message && sparkle);
  EXPECT_NEAR(icon->frame().midX(), content.midX(), kTolerance);
  EXPECT_NEAR(message->frame().midX(), content.midX(), kTolerance);
  EXPECT_NEAR(message->frame().minY() - icon->frame().maxY(), 6, kTolerance);
  // The icon and message together sit halfway between the header and the bottom (within the
  // few points the spacers' minimum lengths leave uneven).
  const double middle = (icon->frame().minY() + message->frame().maxY()) / 2;
  // The sparkle's bottom stands for the header's. If it ends at y = 30 and the content at 140, the
  // middle must fall between 82.5 and 87.5.
  EXPECT_NEAR(middle, (sparkle->frame().maxY() + content.maxY()) / 2, 2.5);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEmptyWidget, EmptyState,
    ::testing::Values(EmptyCase{"FeedHighlightsWidget", WidgetFamily::systemMedium, feed({}),
                                "tray", "No recent updates"},
                      EmptyCase{"FeedHighlightsWidget", WidgetFamily::systemLarge, feed({}), "tray",
                                "No recent updates"},
                      EmptyCase{"NewsDigestWidget", WidgetFamily::systemMedium,
                                digest(std::nullopt), "newspaper", "No digests yet"},
                      EmptyCase{"NewsDigestWidget", WidgetFamily::systemLarge, digest(std::nullopt),
                                "newspaper", "No digests yet"},
                      EmptyCase{"PipelineTriggerWidget", WidgetFamily::systemSmall, pipelines({}),
                                "bolt.slash", "No favorites yet"},
                      EmptyCase{"PipelineTriggerWidget", WidgetFamily::systemMedium, pipelines({}),
                                "bolt.slash", "No favorites yet"},
                      EmptyCase{"ToDoFocusWidget", WidgetFamily::systemSmall, tasks({}),
                                "checkmark.seal.fill", "All caught up!"},
                      EmptyCase{"ToDoFocusWidget", WidgetFamily::systemMedium, tasks({}),
                                "checkmark.seal.fill", "All caught up!"}));

}  // namespace
}  // namespace orvane::render

namespace orvane::render {
namespace {

using namespace testing;

// Sections are numbered from 1, and the tests find them by their labels, "Section 1" onwards.
// Their type is one the widget does not know, so what is laid out is the label text. A count of
// zero gives a design without sections.
customizable::CustomizableWidgetConfig designOfLabels(int count) {
  customizable::CustomizableWidgetConfig config;
  config.id = "design";
  for (int i = 1; i <= count; ++i) {
    config.sections.push_back({"s" + std::to_string(i), "unknownType", "none",
                               "Section " + std::to_string(i), std::nullopt});
  }
  config.colorScheme = customizable::defaultColorScheme();
  config.refreshCadence = 3600;
  return config;
}

TEST(CustomizableWidget, WithoutADesignTheInvitationIsCentredInTheContentArea) {
  WidgetFixture f;
  for (const auto family :
       {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
    const auto layout =
        f.layout("CustomizableWidget", family,
                 customizable::CustomizableWidgetEntry{kNow, std::nullopt, std::nullopt});
    const Rect content = layout.geometry.content();
    const LaidOutNode* icon = findSymbol(layout, "square.grid.2x2");
    const LaidOutNode* invitation = findText(layout, "Create a widget");
    const LaidOutNode* hint = findText(layout, "Use Shapewright");
    ASSERT_TRUE(icon && invitation && hint);
    EXPECT_EQ(layout.root.frame(), content);
    EXPECT_NEAR(invitation->frame().midX(), content.midX(), kTolerance);
    EXPECT_NEAR(hint->frame().minY() - invitation->frame().maxY(), 8, kTolerance);
    // There is no header in this state, so the block from the icon's top to the hint's bottom is
    // centred on the whole content height.
    EXPECT_NEAR((icon->frame().minY() + hint->frame().maxY()) / 2, content.midY(), kTolerance);
  }
}

TEST(CustomizableWidget, SectionsStackFromTheTopLeftAndWhatDoesNotFitIsCutAtTheBottom) {
  WidgetFixture f;
  const auto layout =
      f.layout("CustomizableWidget", WidgetFamily::systemSmall,
               customizable::CustomizableWidgetEntry{kNow, designOfLabels(12), std::nullopt});
  const Rect content = layout.geometry.content();
  EXPECT_EQ(layout.root.frame(), content);
  const LaidOutNode* first = findText(layout, "Section 1");
  const LaidOutNode* last = findText(layout, "Section 12");
  ASSERT_TRUE(first && last);
  // The first label is inset by 12 points from the left and top edges of the content; this 12 has
  // nothing to do with the number of sections.
  EXPECT_NEAR(first->frame().minX(), content.minX() + 12, kTolerance);
  EXPECT_NEAR(first->frame().minY(), content.minY() + 12, kTolerance);
  // The last section keeps its node, with a frame that starts below the content, while the root
  // stays the size of the content. Layout neither drops nor squeezes sections that overflow, so
  // such a design would fail the containment check used for the other widgets.
  EXPECT_GT(last->frame().minY(), content.maxY());
}

}  // namespace
}  // namespace orvane::render
