#pragma once
// The centred icon-and-message a widget shows when it has nothing to list.
#include <string>
#include <vector>

#include "views/color.hpp"
#include "views/node.hpp"

namespace orvane::views {

// Three sibling views for the caller's stack: Spacer(), an HStack that centres a small column of
// the icon above the localized message, and Spacer().
std::vector<Node> emptyState(std::string icon, Color iconColor, std::string messageKey,
                             Color messageColor);

}  // namespace orvane::views
