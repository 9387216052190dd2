/*
 * Copies the chosen digest's fields into a flat entry, and binds that entry's loader and
 * placeholder into a provider that asks for a reload 30 minutes after a timeline is made.
 */
#pragma once
// The news digest widget's provider: the latest digest, spread over the entry.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/news_digest_item.hpp"
#include "timelines/app_intent_provider.hpp"

namespace orvane::timelines {

struct NewsDigestEntry {
  records::Date date;
  catalogue::ConfigurationAppIntent configuration;
  std::optional<std::string> headline;  // present exactly when a digest was found
  std::optional<std::string> summary;
  // Zero when there is no digest, but a digest may carry zero too, so test the headline to tell
  // the two apart.
  int64_t sourceCount = 0;
  std::optional<std::string> thumbnailFileName;
  // Empty when there is no digest and also when the digest has no findings, as the loader turns an
  // unset list into an empty one.
  std::vector<std::string> keyFindings;
};

inline constexpr std::string_view kNewsDigestDirectory = "NewsDigest";

// The entry's date is the clock's time after the directory was read, not the digest's own date.
NewsDigestEntry loadNewsDigestEntry(const catalogue::HostEnvironment& env);

NewsDigestEntry newsDigestPlaceholder(records::Date now);

using NewsDigestProvider =
    AppIntentTimelineProvider<NewsDigestEntry, &newsDigestPlaceholder, &loadNewsDigestEntry, 30>;

}  // namespace orvane::timelines

namespace orvane::records {
template <>
struct RecordFields<timelines::NewsDigestEntry> {
  using R = timelines::NewsDigestEntry;
  static constexpr auto fields = std::make_tuple(
      field("date", &R::date), field("configuration", &R::configuration),
      field("headline", &R::headline), field("summary", &R::summary),
      field("sourceCount", &R::sourceCount), field("thumbnailFileName", &R::thumbnailFileName),
      field("keyFindings", &R::keyFindings));
};
}  // namespace orvane::records
