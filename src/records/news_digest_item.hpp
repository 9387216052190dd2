/*
 * Ties a text name to a pointer to each member of a plain struct, in a table fixed at compile
 * time.
 */
#pragma once
// One AI-written news digest, one per file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/date.hpp"
#include "records/fields.hpp"
#include "records/uuid.hpp"

namespace orvane::records {

struct NewsDigestItemMock {
  Uuid id;
  std::string headline;
  std::optional<std::string> summary;
  int64_t sourceCount = 0;
  std::optional<std::string> thumbnailFileName;
  // No list and an empty list are distinct: the first is nullopt, the second a vector without
  // elements.
  std::optional<std::vector<std::string>> keyFindings;
  Date createdAt;
};

template <>
struct RecordFields<NewsDigestItemMock> {
  using R = NewsDigestItemMock;
  // A member added to the struct without an entry here still compiles, but this table will not
  // know it.
  static constexpr auto fields = std::make_tuple(
      field("id", &R::id), field("headline", &R::headline), field("summary", &R::summary),
      field("sourceCount", &R::sourceCount), field("thumbnailFileName", &R::thumbnailFileName),
      field("keyFindings", &R::keyFindings), field("createdAt", &R::createdAt));
};

}  // namespace orvane::records
