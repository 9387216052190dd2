#pragma once
// The short upper-case badge of a feed item's product kind.
#include <string_view>

namespace orvane::views {

// The label of the first known kind that occurs in `productType` (case-sensitive substring), or
// "PRODUCT" when none does.
std::string_view productBadgeLabel(std::string_view productType);

}  // namespace orvane::views
