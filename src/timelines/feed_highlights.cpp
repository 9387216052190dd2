#include "timelines/feed_highlights.hpp"

#include "timelines/record_readers.hpp"
#include "timelines/stable_top_k.hpp"

namespace orvane::timelines {
namespace {

std::vector<records::FeedItemMock> newestItems(const store::AppGroup& group,
                                               std::string_view directory) {
  auto newer = [](const records::FeedItemMock& a, const records::FeedItemMock& b) {
    return a.createdAt > b.createdAt;
  };
  StableTopK<records::FeedItemMock, decltype(newer)> top(kFeedHighlightLimit, newer);
  forEachJSONRecord<records::FeedItemMock>(
      group, directory, kRecordDirectoryDates,
      [&](records::FeedItemMock&& item, std::size_t) { top.offer(std::move(item)); });
  return std::move(top).take();
}

}  // namespace

FeedHighlightEntry loadFeedHighlightEntry(const catalogue::HostEnvironment& env) {
  // The summaries are the first choice; the full feed is read only when they yield no item.
  std::vector<records::FeedItemMock> items = newestItems(env.appGroup, kFeedSummariesDirectory);
  if (items.empty()) items = newestItems(env.appGroup, kFeedDirectory);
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
