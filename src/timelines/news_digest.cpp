#include "timelines/news_digest.hpp"

#include "timelines/ranked_selection.hpp"

namespace orvane::timelines {
namespace {

// The latest digest: the first in listing order is the candidate, and only a strictly later one
// replaces it, so of several with the latest date the first listed wins.
using LatestDigest = NewestCreated<records::NewsDigestItemMock, 1>;

}  // namespace

NewsDigestEntry loadNewsDigestEntry(const catalogue::HostEnvironment& env) {
  std::vector<records::NewsDigestItemMock> latest =
      selectFromDirectory<LatestDigest>(env, kNewsDigestDirectory);
  NewsDigestEntry entry;
  entry.date = env.clock.now();
  if (!latest.empty()) {
    records::NewsDigestItemMock& digest = latest.front();
    entry.headline = std::move(digest.headline);
    entry.summary = std::move(digest.summary);
    entry.sourceCount = digest.sourceCount;
    entry.thumbnailFileName = std::move(digest.thumbnailFileName);
    entry.keyFindings = std::move(digest.keyFindings).value_or(std::vector<std::string>{});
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
