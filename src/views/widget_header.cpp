/*
 * Builds the header as one centred row; the single spacer between title and sparkle takes up the
 * free width.
 */
#include "views/widget_header.hpp"

#include "views/builder.hpp"

namespace orvane::views {

// Icon and title are taken by value and moved into their nodes, so the caller's strings need not
// outlive the call.
Node WidgetHeader(std::string icon, Color iconColor, std::string title) {
  return hstack(
      VerticalAlignment::center, 6.0,
      systemImage(std::move(icon))
          .font(Font::system(14, FontWeight::semibold))
          .foregroundStyle(iconColor),
      verbatim(std::move(title))
          .font(Font::system(TextStyle::subheadline, FontDesign::rounded, FontWeight::bold))
          .foregroundStyle(kWhite),
      spacer(),
      systemImage("sparkle")
          .font(Font::system(9, FontWeight::bold))
          .foregroundStyle(kWhite.opacity(0.3)));
}

}  // namespace orvane::views
