/*
 * Puts header and content into one column whose own spacing is zero, so the two spacers alone set
 * its gaps.
 */
#include "views/widget_root.hpp"

#include "views/builder.hpp"

namespace orvane::views {

Node widgetRoot(Node header, double gapBelowHeader, std::vector<Node> content) {
  return vstack(HorizontalAlignment::leading, 0.0, std::move(header), spacer(gapBelowHeader),
                std::move(content), spacer(4.0))
      .frame(FlexibleFrame().maxWidth(kInfinity).alignment(Alignment::leading));
}

}  // namespace orvane::views
