/*
 * Pairs a plain record with a table that ties JSON keys to its members, so the struct needs no
 * reading or writing code of its own.
 */
#pragma once
// One item of the AI feed, one per file in the feed directories.
#include <optional>
#include <string>

#include "records/date.hpp"
#include "records/fields.hpp"
#include "records/uuid.hpp"

namespace orvane::records {

struct FeedItemMock {
  Uuid id;
  std::string title;
  std::optional<std::string> subtitle;
  bool isFavorite = false;
  Date createdAt;
  std::optional<std::string> productType;
  std::optional<std::string> thumbnailFileName;
  std::optional<std::string> richCardFallback;
  std::optional<std::string> contentIcon;
  std::optional<std::string> contentColor;
};

template <>
struct RecordFields<FeedItemMock> {
  using R = FeedItemMock;
  // The keys are spelled out, so renaming a member leaves the JSON unchanged. No field fixes a
  // DateStrategy here, so the form of createdAt is left to the CodingOptions in use.
  static constexpr auto fields = std::make_tuple(
      field("id", &R::id), field("title", &R::title), field("subtitle", &R::subtitle),
      field("isFavorite", &R::isFavorite), field("createdAt", &R::createdAt),
      field("productType", &R::productType), field("thumbnailFileName", &R::thumbnailFileName),
      field("richCardFallback", &R::richCardFallback), field("contentIcon", &R::contentIcon),
      field("contentColor", &R::contentColor));
};

}  // namespace orvane::records
