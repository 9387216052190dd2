#pragma once
// The header row that opens each of the five intent-configured widget views.
#include <string>

#include "views/color.hpp"
#include "views/node.hpp"

namespace orvane::views {

// An icon in its colour, the title (shown verbatim), then a small sparkle at the trailing edge.
// No padding, frame or background of its own.
Node WidgetHeader(std::string icon, Color iconColor, std::string title);

}  // namespace orvane::views
