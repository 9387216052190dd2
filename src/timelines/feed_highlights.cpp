#include "timelines/feed_highlights.hpp"

#include "timelines/ranked_selection.hpp"

namespace orvane::timelines {
namespace {

// The newest items first; items of the same date in the listing order of their files.
using NewestItems = NewestCreated<records::FeedItemMock, kFeedHighlightLimit>;

}  // namespace

FeedHighlightEntry loadFeedHighlightEntry(const catalogue::HostEnvironment& env) {
  // The summaries are the first choice; the full feed is read only when they yield no item.
  std::vector<records::FeedItemMock> items =
      selectFromDirectory<NewestItems>(env, kFeedSummariesDirectory);
  if (items.empty()) items = selectFromDirectory<NewestItems>(env, kFeedDirectory);
  return FeedHighlightEntry{env.clock.now(), {}, std::move(items)};
}

FeedHighlightEntry feedHighlightsPlaceholder(records::Date now) {
  records::FeedItemMock item;
  item.id = records::Uuid::random();
  item.title = "Pipeline Completed";
  item.subtitle = "Daily Digest finished";
  item.isFavorite = true;
  item.createdAt = now;
  item.contentIcon = "gearshape.2.fill";
  item.contentColor = "6366f1";
  return FeedHighlightEntry{now, {}, {std::move(item)}};
}

}  // namespace orvane::timelines
