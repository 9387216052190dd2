#pragma once
// Colours that more than one widget view uses.
#include "views/color.hpp"

namespace orvane::views {

// The surface under list rows and chips: an opaque grey a little lighter than the container.
inline constexpr Color kRowSurface = Color::srgbWhite(0.16);

// The agent status widget's accent, also its header icon colour.
inline constexpr Color kAgentAccentColor = Color::srgb(0, 0.82, 0.95, 1);

}  // namespace orvane::views
