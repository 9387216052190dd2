/*
 * Tests the item's own colour before the favourite flag, so a favourite that names a colour isn't
 * purple.
 */
#include "views/item_accent_color.hpp"

#include "views/hex_color.hpp"

namespace orvane::views {

Color itemAccentColor(const records::FeedItemMock& item) {
  if (item.contentColor) return colorFromHex(*item.contentColor);
  if (item.isFavorite) return kPurple;
  return kWhite.opacity(0.15);
}

}  // namespace orvane::views
