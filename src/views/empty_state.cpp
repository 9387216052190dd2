/*
 * Builds the placeholder from nested stacks and spacers, leaving the outer stack to the caller.
 */
#include "views/empty_state.hpp"

#include "views/builder.hpp"

namespace orvane::views {

std::vector<Node> emptyState(std::string icon, Color iconColor, std::string messageKey,
                             Color messageColor) {
  Node message =
      vstack(HorizontalAlignment::center, 6.0,
             systemImage(std::move(icon))
                 .font(Font::textStyle(TextStyle::title2))
                 .foregroundStyle(iconColor),
             localized(std::move(messageKey))
                 .font(Font::system(TextStyle::caption, FontDesign::rounded, FontWeight::medium))
                 .foregroundStyle(messageColor));
  // The inner spacers share out the free width; the outer two centre the message vertically only
  // if the caller's stack is vertical.
  return Children::of(
      spacer(),
      hstack(VerticalAlignment::center, std::nullopt, spacer(), std::move(message), spacer()),
      spacer());
}

}  // namespace orvane::views
