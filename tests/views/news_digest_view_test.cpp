/*
 * Builds the news digest widget's view tree from an entry and a widget family, then inspects the
 * tree without drawing it. Each test starts from the same complete digest, changes the field it is
 * about, and looks up nodes by position, by type or by the text they show. The cases cover the
 * medium and large layouts, the parts that disappear when their data is absent, and the empty
 * state that replaces everything when there is no headline.
 */
#include <gtest/gtest.h>

#include "timelines/news_digest.hpp"
#include "tree_query.hpp"
#include "view_fixture.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using namespace testing;
using catalogue::WidgetFamily;
using timelines::NewsDigestEntry;

// The divisor is a floating-point number because 74 / 255 in integers would be 0.
const Color kAccent = Color::srgb(74 / 255.0, 158 / 255.0, 1.0);

// Every part of the layout has data here: headline, summary, a positive source count and findings.
// The child counts in the tests start from this, so emptying a field here would shift them all.
NewsDigestEntry digest() {
  NewsDigestEntry e;
  e.date = kNow;
  e.headline = "Morning AI Briefing";
  e.summary = "Three developments overnight.";
  e.sourceCount = 5;
  e.keyFindings = {"one", "two", "three"};
  return e;
}

// gtest makes a new fixture object for each test, so a file written to the store through fixture_
// in one test does not come from another test's fixture.
class NewsDigestView : public ::testing::Test {
 protected:
  Node view(const NewsDigestEntry& e, WidgetFamily family) {
    return NewsDigestWidgetView(e, fixture_.env(family));
  }
  ViewFixture fixture_;
};

// The layout under test is the root's third child. The result refers into root, so root has to
// outlive it; that is why the tests keep the tree in a local variable before taking references.
const Node& content(const Node& root) {
  return root.children.at(2);
}

// The entry does have three findings, so their absence shows that the medium family leaves them
// out, not that there was nothing to list.
TEST_F(NewsDigestView, CompactLayoutInTheMediumFamily) {
  const Node root = view(digest(), WidgetFamily::systemMedium);
  const Node& column = content(root);
  EXPECT_EQ(as<VStack>(column).spacing, 8.0);
  ASSERT_EQ(column.children.size(), 4u) << "headline, summary, spacer, badge; no findings";

  const Node& headline = column.children[0];
  EXPECT_EQ(as<Text>(headline).text, "Morning AI Briefing");
  // The names are compared as an ordered list, so adding, dropping or reordering a modifier fails
  // here even if the values checked below stay the same.
  EXPECT_EQ(
      modifierNames(headline),
      (std::vector<std::string>{"font", "foregroundStyle", "lineLimit", "multilineTextAlignment"}));
  EXPECT_EQ(fontOf(headline),
            Font::system(TextStyle::subheadline, FontDesign::rounded, FontWeight::bold));
  EXPECT_EQ(modifier<LineLimit>(headline)->lines, 2);

  const Node& summary = column.children[1];
  EXPECT_EQ(fontOf(summary), Font::system(TextStyle::caption, FontDesign::rounded));
  EXPECT_EQ(foregroundColor(summary), kWhite.opacity(0.6));
  EXPECT_EQ(modifier<LineLimit>(summary)->lines, 2);

  // A minimum of 0 lets this spacer shrink away completely. The spacers of the empty state have no
  // minimum set, which is a different value from 0.
  EXPECT_EQ(as<Spacer>(column.children[2]).minLength, 0.0);
  EXPECT_TRUE(findAllOf<Divider>(root).empty());
  EXPECT_EQ(textShowing(root, "one"), nullptr);
  EXPECT_EQ(textShowing(root, "KEY FINDINGS"), nullptr);
}

// Six findings go in and four rows must come out. The first two are equal on purpose: rows
// identified by their text would share an id, while positions give 0, 1, 2 and 3.
TEST_F(NewsDigestView, LargeLayoutListsTheFirstFourFindingsByPosition) {
  NewsDigestEntry e = digest();
  e.keyFindings = {"same", "same", "c", "d", "e", "f"};
  const Node root = view(e, WidgetFamily::systemLarge);
  const Node& column = content(root);
  // Headline, summary, divider, findings block, spacer and badge, in that order.
  ASSERT_EQ(column.children.size(), 6u);
  EXPECT_EQ(fontOf(column.children[0]),
            Font::system(TextStyle::headline, FontDesign::rounded, FontWeight::bold));
  EXPECT_EQ(modifier<LineLimit>(column.children[0])->lines, 2);
  EXPECT_EQ(modifier<LineLimit>(column.children[1])->lines, 4);

  const Node& divider = column.children[2];
  ASSERT_TRUE(is<Divider>(divider));
  EXPECT_EQ(modifierNames(divider), std::vector<std::string>{"background"});
  EXPECT_EQ(modifier<Background>(divider)->color, kWhite.opacity(0.1));

  const Node& block = column.children[3];
  EXPECT_EQ(as<VStack>(block).spacing, 4.0);
  const Node& title = block.children.at(0);
  // The key keeps its mixed case and the capitals come from the textCase modifier, so the
  // catalogue key has to stay "Key Findings".
  EXPECT_EQ(as<Text>(title).key, "Key Findings");
  EXPECT_EQ(modifierNames(title),
            (std::vector<std::string>{"font", "foregroundStyle", "textCase", "tracking"}));
  EXPECT_EQ(modifier<TextCaseModifier>(title)->textCase, TextCase::uppercase);
  EXPECT_EQ(modifier<Tracking>(title)->value, 0.5);
  EXPECT_EQ(foregroundColor(title), kWhite.opacity(0.4));

  const Node& rows = block.children.at(1);
  ASSERT_TRUE(is<ForEach>(rows));
  ASSERT_EQ(rows.children.size(), 4u);
  const std::vector<std::string> shown = {"same", "same", "c", "d"};
  for (std::size_t i = 0; i < 4; ++i) {
    const Node& row = rows.children[i];
    // std::get throws if the id holds another type, so a switch to text ids fails the test here as
    // well.
    EXPECT_EQ(std::get<int64_t>(*row.id), static_cast<int64_t>(i)) << "keyed by position";
    EXPECT_EQ(as<HStack>(row).alignment, VerticalAlignment::top);
    const Node& dot = row.children.at(0);
    EXPECT_EQ(modifierNames(dot), (std::vector<std::string>{"fill", "frame", "padding"}));
    EXPECT_EQ(modifier<Fill>(dot)->color, kAccent);
    EXPECT_EQ(modifier<Padding>(dot)->edges, Edges::top);
    const Node& text = row.children.at(1);
    EXPECT_EQ(as<Text>(text).text, shown[i]);
    EXPECT_EQ(foregroundColor(text), kWhite.opacity(0.7));
    EXPECT_EQ(modifier<LineLimit>(text)->lines, 1);
  }
  EXPECT_TRUE(is<Spacer>(column.children[4]));
}

// The divider and the findings block go together: six children of the large layout become four.
TEST_F(NewsDigestView, NoFindingsMeansNeitherDividerNorTitle) {
  NewsDigestEntry e = digest();
  e.keyFindings.clear();
  const Node root = view(e, WidgetFamily::systemLarge);
  EXPECT_EQ(content(root).children.size(), 4u);
  EXPECT_TRUE(findAllOf<Divider>(root).empty());
  // The title is looked up by its key, which does not depend on the uppercase styling.
  EXPECT_TRUE(findAll(root, [](const Node& n) {
                return is<Text>(n) && as<Text>(n).key == "Key Findings";
              }).empty());
}

// One row of the badge test: a source count and the label it must produce in both families.
struct SourceCase {
  int64_t count;
  const char* text;  // empty: no badge
};

// Zero and negative counts are treated alike. 1 against 2 checks the singular and plural wording,
// and 12 checks a number of two digits.
TEST_F(NewsDigestView, SourceBadgeOnlyForAPositiveCount) {
  for (const SourceCase c : {SourceCase{-1, ""}, SourceCase{0, ""}, SourceCase{1, "1 source"},
                             SourceCase{2, "2 sources"}, SourceCase{12, "12 sources"}}) {
    NewsDigestEntry e = digest();
    e.sourceCount = c.count;
    for (auto family : {WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
      const Node root = view(e, family);
      const Node* link = symbol(root, "link");
      if (std::string(c.text).empty()) {
        EXPECT_EQ(link, nullptr) << c.count;
        // Without a badge the spacer is the last child, so nothing is left in the badge's place,
        // not even an empty node.
        EXPECT_TRUE(is<Spacer>(content(root).children.back())) << c.count;
        continue;
      }
      ASSERT_NE(link, nullptr) << c.count;
      EXPECT_EQ(fontOf(*link), Font::system(8, FontWeight::bold));
      // The badge is found by going up from its symbol. The next check compares addresses, not
      // contents: it must be the very node that ends the layout, which works because both pointers
      // lead into the same root.
      const Node* badge = parentOf(root, link);
      ASSERT_EQ(badge, &content(root).children.back()) << "the badge closes the layout";
      EXPECT_EQ(modifierNames(*badge),
                (std::vector<std::string>{"foregroundStyle", "padding", "padding", "background",
                                          "clipShape"}));
      EXPECT_EQ(foregroundColor(*badge), kAccent);
      // The two padding modifiers are told apart by their order: 8 comes first, then 4.
      EXPECT_EQ(modifiers<Padding>(*badge)[0].length, 8.0);
      EXPECT_EQ(modifiers<Padding>(*badge)[1].length, 4.0);
      EXPECT_EQ(modifier<Background>(*badge)->color, kAccent.opacity(0.12));
      EXPECT_TRUE(is<Capsule>(*modifier<ClipShape>(*badge)->shape));
      const Node& text = badge->children.at(1);
      EXPECT_EQ(as<Text>(text).text, c.text);
      // The shown text is the filled-in form, such as "12 sources", while the key stays the
      // catalogue's pattern. Changing the pattern here without changing the catalogues would lose
      // the translations.
      EXPECT_EQ(as<Text>(text).key, "%lld source%@");
      EXPECT_FALSE(as<Text>(text).verbatim);
      EXPECT_EQ(fontOf(text), Font::system(9, FontWeight::semibold, FontDesign::rounded));
    }
  }
}

// One child fewer than the full layouts: 4 - 1 = 3 for medium and 6 - 1 = 5 for large. The
// temporary trees live until the end of each statement, long enough for the reference from
// content().
TEST_F(NewsDigestView, AbsentSummaryRemovesItsLine) {
  NewsDigestEntry e = digest();
  e.summary.reset();
  EXPECT_EQ(content(view(e, WidgetFamily::systemMedium)).children.size(), 3u);
  EXPECT_EQ(content(view(e, WidgetFamily::systemLarge)).children.size(), 5u);
}

// A headline that is present but has no characters still counts as a headline. Only a missing one,
// as in the next test, brings up the empty state.
TEST_F(NewsDigestView, EmptyHeadlineStillShowsTheDigest) {
  NewsDigestEntry e = digest();
  e.headline = "";
  const Node root = view(e, WidgetFamily::systemMedium);
  EXPECT_EQ(as<Text>(content(root).children.at(0)).text, "");
  EXPECT_EQ(symbol(root, "newspaper"), nullptr);
}

// The summary, findings and source count are still set, and a thumbnail name is added, so the
// checks show that a missing headline hides all of them.
TEST_F(NewsDigestView, NoHeadlineShowsOnlyTheEmptyState) {
  NewsDigestEntry e = digest();
  e.headline.reset();
  e.thumbnailFileName = "thumb.png";
  for (auto family : {WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
    const Node root = view(e, family);
    const Node& column = content(root);
    EXPECT_EQ(as<VStack>(column).alignment, HorizontalAlignment::center);
    EXPECT_EQ(as<VStack>(column).spacing, 8.0);
    ASSERT_EQ(column.children.size(), 3u);
    EXPECT_EQ(as<Spacer>(column.children[0]).minLength, std::nullopt);
    EXPECT_EQ(as<Spacer>(column.children[2]).minLength, std::nullopt);
    const Node* icon = symbol(root, "newspaper");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(foregroundColor(*icon), kWhite.opacity(0.2));
    const Node* message = textShowing(root, "No digests yet");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(foregroundColor(*message), kWhite.opacity(0.4));
    EXPECT_EQ(textShowing(root, "Three developments overnight."), nullptr);
    EXPECT_EQ(symbol(root, "link"), nullptr);
    EXPECT_TRUE(findAllOf<ForEach>(root).empty());
  }
}

// The named file is really written to the store, so the missing picture cannot be put down to a
// missing file. Symbols are images too and are left out of the search, since the badge has one.
TEST_F(NewsDigestView, ThumbnailNameChangesNothing) {
  NewsDigestEntry with = digest();
  with.thumbnailFileName = "thumb.png";
  fixture_.store().write("FeedThumbnails/thumb.png", "x");
  const Node root = view(with, WidgetFamily::systemLarge);
  EXPECT_TRUE(findAll(root, [](const Node& n) {
                return is<Image>(n) && !as<Image>(n).isSymbol();
              }).empty());
  EXPECT_EQ(content(root).children.size(),
            content(view(digest(), WidgetFamily::systemLarge)).children.size());
}

}  // namespace
}  // namespace orvane::views
