/*
 * Looks a product type up in a small fixed table and returns a view of a string literal, so the
 * result stays valid after the argument is gone.
 */
#include "views/product_badge_label.hpp"

#include <utility>

namespace orvane::views {
namespace {
// Tested in this order; the first match wins.
constexpr std::pair<std::string_view, std::string_view> kBadges[] = {
    {"newsDigest", "NEWS"}, {"dashboard", "DASH"}, {"briefing", "BRIEF"}, {"richCard", "CARD"},
    {"podcast", "AUDIO"},   {"image", "IMG"},      {"document", "DOC"}};
}  // namespace

std::string_view productBadgeLabel(std::string_view productType) {
  for (const auto& [substring, label] : kBadges) {
    // "newsDigest_image" gives "NEWS", because its row comes before the one for "image".
    if (productType.find(substring) != std::string_view::npos) return label;
  }
  return "PRODUCT";
}

}  // namespace orvane::views
