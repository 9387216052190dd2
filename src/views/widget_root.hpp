#pragma once
// The root column every intent-configured widget view shares.
#include <vector>

#include "views/node.hpp"

namespace orvane::views {

// VStack(alignment: .leading, spacing: 0) of the header, Spacer(minLength: gapBelowHeader), the
// content views and Spacer(minLength: 4), stretched to the full width with leading alignment.
Node widgetRoot(Node header, double gapBelowHeader, std::vector<Node> content);

}  // namespace orvane::views
