/*
 * Builds the feed highlights widget, or a single row of it, as a node tree and checks what each
 * feed item turns into. Tests of the list, its dividers and the empty state go through the whole
 * widget, while those of one row's second line, image, badge or age call the row directly. Helpers
 * find the rows by their place in the tree and return references or pointers into it, so the root
 * must outlive them. The store in the fixture supplies the thumbnail files, which are written
 * before a row is built.
 */
#include <gtest/gtest.h>

#include "image_fixtures.hpp"
#include "timelines/feed_highlights.hpp"
#include "tree_query.hpp"
#include "view_fixture.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using namespace testing;
using catalogue::WidgetFamily;
using records::FeedItemMock;

// The number becomes the id, so items with different numbers can be told apart. The creation time
// equals the fixture's kNow, which gives an age of zero unless a test changes it.
FeedItemMock item(uint8_t n, std::string title) {
  FeedItemMock i;
  i.id = uuidNumbered(n);
  i.title = std::move(title);
  i.createdAt = kNow;
  return i;
}

// The placeholder's item: a favourite with its own colour and symbol, no thumbnail or product.
FeedItemMock placeholderItem() {
  FeedItemMock i = item(1, "Pipeline Completed");
  i.subtitle = "Daily Digest finished";
  i.isFavorite = true;
  i.contentIcon = "gearshape.2.fill";
  i.contentColor = "6366f1";
  return i;
}

class FeedHighlightsView : public ::testing::Test {
 protected:
  Node view(std::vector<FeedItemMock> items, WidgetFamily family) {
    return FeedHighlightsWidgetView(timelines::FeedHighlightEntry{kNow, {}, std::move(items)},
                                    fixture_.env(family));
  }
  Node row(const FeedItemMock& i, bool showSubtitle) {
    // The family is large in each call, so the showSubtitle argument alone switches the row
    // between its tall and its compact form.
    return FeedItemRow(i, showSubtitle, fixture_.env(WidgetFamily::systemLarge));
  }
  ViewFixture fixture_;
};

// The rows and dividers of the list, in order: the children of the list's ForEach.
const std::vector<Node>& listed(const Node& root) {
  // Valid only for a widget with items: the empty state has a spacer at this index, and at(0) on a
  // node without children throws.
  const Node& list = root.children.at(2);
  return list.children.at(0).children;
}
// Picks the rows out by kind, since dividers lie between them. The pointers refer to nodes inside
// root and dangle once it is gone.
std::vector<const Node*> rowsOf(const Node& root) {
  std::vector<const Node*> rows;
  for (const Node& n : listed(root)) {
    if (is<HStack>(n)) rows.push_back(&n);
  }
  return rows;
}

// The colour "6366f1" split into its bytes: 99, 102 and 241 of 255.
const Color kIndigo = Color::srgb(0x63 / 255.0, 0x66 / 255.0, 0xf1 / 255.0);

TEST_F(FeedHighlightsView, PlaceholderItemInTheOwnColourWithoutBadgeOrDivider) {
  for (auto family : {WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
    const bool large = family == WidgetFamily::systemLarge;
    const Node root = view({placeholderItem()}, family);
    ASSERT_EQ(listed(root).size(), 1u) << "one row, no divider";
    const Node& r = listed(root)[0];
    // The row is identified by the text of the item's UUID. std::get throws if the id holds
    // another kind of value.
    EXPECT_EQ(std::get<std::string>(*r.id), uuidNumbered(1).text());

    const Node& bar = r.children.at(0);
    EXPECT_EQ(as<RoundedRectangle>(bar).cornerRadius, 2.0);
    EXPECT_EQ(modifier<Fill>(bar)->color, kIndigo);
    EXPECT_EQ(modifier<Frame>(bar)->width, 3.0);
    // The bar is taller in the large family, where the row has a second line beside it.
    EXPECT_EQ(modifier<Frame>(bar)->height, large ? 32.0 : 20.0);

    // With an icon a row has five children in this order: bar, icon, text column, spacer, age. The
    // indexes below rely on it.
    const Node& icon = r.children.at(1);
    EXPECT_EQ(as<Image>(icon).systemName, "gearshape.2.fill");
    EXPECT_EQ(modifierNames(icon), (std::vector<std::string>{"font", "foregroundStyle", "frame",
                                                             "background", "clipShape"}));
    EXPECT_EQ(fontOf(icon), Font::system(11, FontWeight::semibold));
    // The symbol and its background are the same colour at different strengths, 0.8 and 0.15.
    EXPECT_EQ(foregroundColor(icon), kIndigo.opacity(0.8));
    EXPECT_EQ(modifier<Background>(icon)->color, kIndigo.opacity(0.15));
    EXPECT_EQ(as<RoundedRectangle>(*modifier<ClipShape>(icon)->shape).cornerRadius, 4.0);

    const Node& column = r.children.at(2);
    const Node& titleLine = column.children.at(0);
    ASSERT_EQ(titleLine.children.size(), 1u) << "no product type, no badge";
    EXPECT_EQ(as<Text>(titleLine.children[0]).text, "Pipeline Completed");
    EXPECT_EQ(modifier<LineLimit>(titleLine.children[0])->lines, 1);
    // The subtitle is left out of the medium tree entirely and not merely hidden, so the column
    // has one child there.
    EXPECT_EQ(column.children.size(), large ? 2u : 1u);
    EXPECT_EQ(textShowing(root, "Daily Digest finished") != nullptr, large);

    EXPECT_EQ(as<Spacer>(r.children.at(3)).minLength, 0.0);
    const Node& age = r.children.at(4);
    EXPECT_EQ(as<Text>(age).text, "now");
    EXPECT_TRUE(as<Text>(age).verbatim);
    EXPECT_EQ(fontOf(age), Font::system(9, FontWeight::medium, FontDesign::rounded));
    EXPECT_EQ(foregroundColor(age), kWhite.opacity(0.3));
  }
}

struct RowCountCase {
  std::size_t items;
  WidgetFamily family;
  std::size_t rows;
};

TEST_F(FeedHighlightsView, RowsAndDividersPerFamily) {
  // The medium family stops at three rows, so its case with four items still gives three, while
  // the large one shows all four.
  for (const RowCountCase c : {RowCountCase{1, WidgetFamily::systemMedium, 1},
                               RowCountCase{3, WidgetFamily::systemMedium, 3},
                               RowCountCase{4, WidgetFamily::systemMedium, 3},
                               RowCountCase{2, WidgetFamily::systemLarge, 2},
                               RowCountCase{4, WidgetFamily::systemLarge, 4}}) {
    std::vector<FeedItemMock> items;
    for (uint8_t n = 0; n < c.items; ++n) items.push_back(item(n, "Item " + std::to_string(n)));
    const Node root = view(items, c.family);
    const auto rows = rowsOf(root);
    const auto dividers = findAllOf<Divider>(root);
    ASSERT_EQ(rows.size(), c.rows) << c.items << " items";
    // The subtraction cannot wrap, because each case expects at least one row.
    ASSERT_EQ(dividers.size(), c.rows - 1) << "a divider between rows, none after the last";
    // Row i must show item i, so the input order is kept and the cut takes items from the end:
    // with four items in medium, "Item 3" is the one left out.
    for (std::size_t i = 0; i < c.rows; ++i) {
      EXPECT_EQ(textShowing(*rows[i], "Item " + std::to_string(i)) != nullptr, true);
    }
    // Rows and dividers alternate, and each divider carries its row's id.
    const auto& children = listed(root);
    // Dividers sit at the odd places: three rows make five children, with dividers at 1 and 3.
    for (std::size_t i = 1; i < children.size(); i += 2) {
      EXPECT_TRUE(is<Divider>(children[i]));
      EXPECT_EQ(children[i].id, children[i - 1].id);
    }
    const double padding = c.family == WidgetFamily::systemLarge ? 6 : 4;
    for (const Node* d : dividers) {
      EXPECT_EQ(modifierNames(*d), (std::vector<std::string>{"background", "padding"}));
      EXPECT_EQ(modifier<Background>(*d)->color, kWhite.opacity(0.1));
      EXPECT_EQ(modifier<Padding>(*d)->edges, Edges::vertical);
      EXPECT_EQ(modifier<Padding>(*d)->length, padding);
    }
  }
}

TEST_F(FeedHighlightsView, SecondLinePrefersTheRichCardFallback) {
  // Both texts are set, so the test shows which one wins and that the other is not shown as well.
  FeedItemMock both = item(1, "T");
  both.subtitle = "the subtitle";
  both.richCardFallback = "the fallback";
  const Node large = row(both, true);
  EXPECT_NE(textShowing(large, "the fallback"), nullptr);
  EXPECT_EQ(textShowing(large, "the subtitle"), nullptr);
  const Node& line = *textShowing(large, "the fallback");
  EXPECT_EQ(fontOf(line), Font::system(TextStyle::caption2, FontDesign::rounded));
  EXPECT_EQ(foregroundColor(line), kWhite.opacity(0.5));
  EXPECT_EQ(modifier<LineLimit>(line)->lines, 1);

  FeedItemMock onlySubtitle = item(2, "T");
  onlySubtitle.subtitle = "the subtitle";
  EXPECT_NE(textShowing(row(onlySubtitle, true), "the subtitle"), nullptr);
  const Node medium = row(onlySubtitle, false);
  EXPECT_EQ(textShowing(medium, "the subtitle"), nullptr);
  // The environment is still the large one here, so the height of 20 comes from the argument and
  // not from the family.
  EXPECT_EQ(modifier<Frame>(medium.children[0])->height, 20.0);
  // An item without an icon has its text column at index 1, directly after the bar.
  EXPECT_EQ(row(item(3, "T"), true).children.at(1).children.size(), 1u)
      << "neither text: no second line";
}

TEST_F(FeedHighlightsView, ThumbnailBeatsTheIconAndFallsBackToIt) {
  // The size of 3 by 2 is unlike the fixture's default of 2 by 1, so the checks below prove that
  // this file was decoded.
  fixture_.store().write("FeedThumbnails/pic.png", encodedImage("png", 3, 2));
  fixture_.store().write("FeedThumbnails/broken.png", "not an image");
  FeedItemMock withFile = item(1, "T");
  withFile.thumbnailFileName = "pic.png";
  withFile.contentIcon = "star";
  const Node shown = row(withFile, false);
  const Node& image = shown.children.at(1);
  ASSERT_TRUE(is<Image>(image));
  // Only an image from a file has decoded pixels, so this must hold before they are read below.
  ASSERT_FALSE(as<Image>(image).isSymbol());
  EXPECT_EQ(as<Image>(image).file, "FeedThumbnails/pic.png");
  EXPECT_EQ(as<Image>(image).decoded->pixelWidth, 3);
  EXPECT_EQ(as<Image>(image).decoded->pixelHeight, 2);
  EXPECT_EQ(modifierNames(image),
            (std::vector<std::string>{"resizable", "aspectRatio", "frame", "clipShape"}));
  // Filling keeps the proportions and lets the image overflow: 3 by 2 covers the 24 by 24 frame as
  // 36 by 24, and the clip after the frame cuts off the excess.
  EXPECT_EQ(modifier<AspectRatio>(image)->contentMode, ContentMode::fill);
  EXPECT_EQ(modifier<Frame>(image)->width, 24.0);
  EXPECT_EQ(modifier<Frame>(image)->height, 24.0);
  EXPECT_EQ(symbol(shown, "star"), nullptr) << "only the thumbnail is shown";

  // A name without a file, a file that does not decode and a path leading out of the folder all
  // end the same way, with the item's symbol.
  for (const char* fallback : {"missing.png", "broken.png", "../pic.png"}) {
    withFile.thumbnailFileName = fallback;
    EXPECT_EQ(as<Image>(row(withFile, false).children.at(1)).systemName, "star") << fallback;
  }
  withFile.contentIcon.reset();
  const Node bare = row(withFile, false);
  EXPECT_TRUE(is<VStack>(bare.children.at(1))) << "no image: the text follows the bar";
  // Four children instead of five: the image's place is removed, not left blank.
  EXPECT_EQ(bare.children.size(), 4u);
}

TEST_F(FeedHighlightsView, BadgeInTheAccentOnAFaintCapsule) {
  // This item has no colour of its own, yet its badge is purple, unlike that of the plain document
  // in the next test.
  FeedItemMock podcast = item(1, "T");
  podcast.productType = "podcast";
  podcast.isFavorite = true;
  const Node r = row(podcast, false);
  const Node* badge = textShowing(r, "AUDIO");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(modifierNames(*badge),
            (std::vector<std::string>{"font", "foregroundStyle", "padding", "padding", "background",
                                      "clipShape"}));
  EXPECT_EQ(fontOf(*badge), Font::system(8, FontWeight::bold, FontDesign::rounded));
  EXPECT_EQ(foregroundColor(*badge), kPurple);
  // Both paddings come before the background, so the capsule extends 4 and 1 points beyond the
  // text.
  EXPECT_EQ(modifiers<Padding>(*badge)[0].length, 4.0);
  EXPECT_EQ(modifiers<Padding>(*badge)[1].length, 1.0);
  EXPECT_EQ(modifier<Background>(*badge)->color, kPurple.opacity(0.15));
  EXPECT_TRUE(is<Capsule>(*modifier<ClipShape>(*badge)->shape));
}

TEST_F(FeedHighlightsView, PlainItemIsFaintWhiteInBarIconAndBadge) {
  FeedItemMock plain = item(1, "T");
  plain.contentIcon = "doc";
  plain.productType = "document";
  const Node r = row(plain, false);
  EXPECT_EQ(modifier<Fill>(r.children[0])->color.opacityValue, 0.15);
  // The symbol's usual 0.8 is multiplied with the colour's own opacity: 0.15 * 0.8 = 0.12. The
  // product is subject to rounding, hence the comparison with a tolerance.
  EXPECT_DOUBLE_EQ(foregroundColor(*symbol(r, "doc")).opacityValue, 0.12);
  EXPECT_EQ(foregroundColor(*textShowing(r, "DOC")), kWhite.opacity(0.15));
}

TEST_F(FeedHighlightsView, AgeFollowsTheHostClock) {
  FeedItemMock old = item(1, "T");
  // Two days and five seconds ago: the age is cut to whole days, and the extra seconds keep the
  // case clear of the boundary.
  old.createdAt = kNow.adding(-2 * 86400 - 5);
  EXPECT_NE(textShowing(row(old, false), "2d"), nullptr);
}

TEST_F(FeedHighlightsView, EmptyStateInEveryFamily) {
  for (auto family : {WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
    const Node root = view({}, family);
    // There is no list node here: a spacer, the message row and another spacer take places 2 to 4
    // of the root.
    ASSERT_EQ(root.children.size(), 6u) << "the empty state sits in the root stack itself";
    EXPECT_TRUE(is<Spacer>(root.children[2]));
    EXPECT_TRUE(is<Spacer>(root.children[4]));
    const Node& row = root.children[3];
    // No value means that the stack leaves its spacing to the default, which is not the same as
    // zero.
    EXPECT_EQ(as<HStack>(row).spacing, std::nullopt);
    const Node& column = row.children.at(1);
    EXPECT_EQ(as<VStack>(column).alignment, HorizontalAlignment::center);
    EXPECT_EQ(as<VStack>(column).spacing, 6.0);
    const Node& tray = column.children.at(0);
    EXPECT_EQ(as<Image>(tray).systemName, "tray");
    EXPECT_EQ(fontOf(tray), Font::textStyle(TextStyle::title2));
    EXPECT_EQ(foregroundColor(tray), kWhite.opacity(0.2));
    const Node& message = column.children.at(1);
    EXPECT_EQ(as<Text>(message).key, "No recent updates");
    EXPECT_EQ(fontOf(message),
              Font::system(TextStyle::caption, FontDesign::rounded, FontWeight::medium));
    EXPECT_EQ(foregroundColor(message), kWhite.opacity(0.4));
  }
}

}  // namespace
}  // namespace orvane::views
