/*
 * Checks which feed items reach the highlights entry and in what order. The tests write item files
 * into the summaries folder, the full feed folder or neither, then compare the loaded titles.
 * Together they pin the limit of four, the newest-first order, the handling of equal dates, the
 * choice between the two folders, and the placeholder and reload time.
 */
#include "timelines/feed_highlights.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "store/files.hpp"

namespace orvane::timelines {
namespace {

using orvane::testing::TempStore;

std::vector<std::string> titles(const FeedHighlightEntry& e) {
  std::vector<std::string> out;
  for (const auto& i : e.items) out.push_back(i.title);
  return out;
}

// By date the order is 3 (9 March), 1 (5 February), 5 (4 February), 2 (3 February); items 4 and 0
// fall past the limit. Item 3 is later than the fixture's clock and still comes first.
TEST(FeedHighlights, TheFourNewestNewestFirst) {
  TempStore s;
  const char* dates[] = {"2026-02-01T00:00:00Z", "2026-02-05T00:00:00Z",
                         "2026-02-03T00:00:00Z", "2026-03-09T00:00:00Z" /* in the future */,
                         "2026-02-02T00:00:00Z", "2026-02-04T00:00:00Z"};
  for (int i = 0; i < 6; ++i) {
    s.write("AIFeedWidgetSummaries/" + std::to_string(i) + ".json", fixture::feedItem(i, dates[i]));
  }
  // This has the latest date of them all, so it would lead the list if its numeric subtitle did
  // not make it invalid.
  s.write("AIFeedWidgetSummaries/bad.json",
          fixture::feedItem(9, "2027-01-01T00:00:00Z", R"(,"subtitle":1)"));
  const auto entry = loadFeedHighlightEntry(fixture::environment(s));
  EXPECT_EQ(titles(entry), (std::vector<std::string>{"item 3", "item 1", "item 5", "item 2"}));
}

TEST(FeedHighlights, EqualDatesKeepTheListingOrder) {
  TempStore s;
  for (int i = 0; i < 6; ++i) {
    s.write("AIFeedWidgetSummaries/f" + std::to_string(i) + ".json",
            fixture::feedItem(i, "2026-02-01T00:00:00Z"));
  }
  // The expected titles come from the store's own listing, so the test assumes no particular
  // directory order. The stem "f3" becomes "item 3".
  std::vector<std::string> expected;
  for (const auto& p : store::listJSONFiles(s.container() / "AIFeedWidgetSummaries")) {
    if (expected.size() < 4) expected.push_back("item " + p.stem().string().substr(1));
  }
  EXPECT_EQ(titles(loadFeedHighlightEntry(fixture::environment(s))), expected);
}

TEST(FeedHighlights, TheFullFeedOnlyWhenTheSummariesYieldNothing) {
  TempStore s;
  for (int i = 0; i < 10; ++i) {
    s.write("AIFeed/" + std::to_string(i) + ".json",
            fixture::feedItem(100 + i, "2026-02-01T00:00:00Z"));
  }
  // One old summary is enough to keep the ten newer feed items out; the result is not topped up to
  // four.
  s.write("AIFeedWidgetSummaries/one.json", fixture::feedItem(1, "2020-01-01T00:00:00Z"));
  EXPECT_EQ(titles(loadFeedHighlightEntry(fixture::environment(s))),
            (std::vector<std::string>{"item 1"}));

  // The rewritten summary lacks required fields, so the folder now yields nothing and the full
  // feed is read.
  s.write("AIFeedWidgetSummaries/one.json", R"({"id":"broken"})");
  const auto fallback = loadFeedHighlightEntry(fixture::environment(s));
  EXPECT_EQ(fallback.items.size(), 4u);
  // rfind with position 0 is a prefix test. The feed's titles run from "item 100" to "item 109"
  // with equal dates, so which one leads depends on the listing.
  EXPECT_EQ(fallback.items[0].title.rfind("item 10", 0), 0u);
}

TEST(FeedHighlights, NoContainerGivesNoItemsButThePlaceholderHasOne) {
  TempStore s;
  const auto env = fixture::environment(s);
  EXPECT_TRUE(loadFeedHighlightEntry(env).items.empty());
  const auto placeholder = FeedHighlightsProvider{}.placeholder({}, env);
  ASSERT_EQ(placeholder.items.size(), 1u);
  const auto& item = placeholder.items[0];
  EXPECT_EQ(item.title, "Pipeline Completed");
  EXPECT_EQ(item.subtitle, "Daily Digest finished");
  EXPECT_TRUE(item.isFavorite);
  EXPECT_EQ(item.createdAt, env.clock.now());
  EXPECT_EQ(item.contentIcon, "gearshape.2.fill");
  EXPECT_EQ(item.contentColor, "6366f1");
  EXPECT_FALSE(item.productType || item.thumbnailFileName || item.richCardFallback);
  EXPECT_NE(FeedHighlightsProvider{}.placeholder({}, env).items[0].id, item.id);  // a new UUID
  EXPECT_EQ(FeedHighlightsProvider{}.timeline({}, {}, env).policy.after,
            env.clock.now().adding(900));
}

}  // namespace
}  // namespace orvane::timelines
