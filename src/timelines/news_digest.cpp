#include "timelines/news_digest.hpp"

#include "timelines/record_readers.hpp"

namespace orvane::timelines {

NewsDigestEntry loadNewsDigestEntry(const catalogue::HostEnvironment& env) {
  // The first digest in listing order is the candidate; only a strictly later one replaces it.
  std::optional<records::NewsDigestItemMock> latest;
  forEachJSONRecord<records::NewsDigestItemMock>(
      env.appGroup, kNewsDigestDirectory, kRecordDirectoryDates,
      [&](records::NewsDigestItemMock&& digest, std::size_t) {
        if (!latest || digest.createdAt > latest->createdAt) latest = std::move(digest);
      });
  NewsDigestEntry entry;
  entry.date = env.clock.now();
  if (latest) {
    entry.headline = std::move(latest->headline);
    entry.summary = std::move(latest->summary);
    entry.sourceCount = latest->sourceCount;
    entry.thumbnailFileName = std::move(latest->thumbnailFileName);
    entry.keyFindings = std::move(latest->keyFindings).value_or(std::vector<std::string>{});
  }
  return entry;
}

NewsDigestEntry newsDigestPlaceholder(records::Date now) {
  NewsDigestEntry entry;
  entry.date = now;
  entry.headline = "Morning AI Briefing";
  entry.summary =
      "3 key developments in AI research overnight. New models from Anthropic and OpenAI show "
      "breakthrough performance.";
  entry.sourceCount = 5;
  entry.keyFindings = {"Claude 4 announced", "GPT-5 benchmarks released",
                       "EU AI Act enforcement begins"};
  return entry;
}

}  // namespace orvane::timelines
