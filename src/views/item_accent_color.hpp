#pragma once
// The one accent colour of a feed row: its bar, its icon tile and its badge.
#include "records/feed_item.hpp"
#include "views/color.hpp"

namespace orvane::views {

// The item's own colour when it names one (unreadable text gives black), else purple for a
// favourite, else faint white.
Color itemAccentColor(const records::FeedItemMock& item);

}  // namespace orvane::views
