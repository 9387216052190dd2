/*
 * Binds an entry of feed items, its loader and its placeholder into a provider that asks for a
 * reload 15 minutes after a timeline is made.
 */
#pragma once
// The feed widget's provider: the four newest feed items.
#include <vector>

#include "records/feed_item.hpp"
#include "timelines/app_intent_provider.hpp"

namespace orvane::timelines {

struct FeedHighlightEntry {
  records::Date date;
  catalogue::ConfigurationAppIntent configuration;
  std::vector<records::FeedItemMock> items;  // at most four, newest createdAt first
};

// Read first, and never merged with the full feed: a single item here gives an entry of one item,
// even if the other directory holds ten.
inline constexpr std::string_view kFeedSummariesDirectory = "AIFeedWidgetSummaries";
inline constexpr std::string_view kFeedDirectory = "AIFeed";
inline constexpr std::size_t kFeedHighlightLimit = 4;

FeedHighlightEntry loadFeedHighlightEntry(const catalogue::HostEnvironment& env);

// Reads no directory; its one item gets a random id, so two placeholders made for the same time
// still differ.
FeedHighlightEntry feedHighlightsPlaceholder(records::Date now);

using FeedHighlightsProvider =
    AppIntentTimelineProvider<FeedHighlightEntry, &feedHighlightsPlaceholder,
                              &loadFeedHighlightEntry, 15>;

}  // namespace orvane::timelines

namespace orvane::records {
template <>
struct RecordFields<timelines::FeedHighlightEntry> {
  using R = timelines::FeedHighlightEntry;
  static constexpr auto fields =
      std::make_tuple(field("date", &R::date), field("configuration", &R::configuration),
                      field("items", &R::items));
};
}  // namespace orvane::records
