#pragma once
// A placed widget's accessible name, the text the page gives its picture: "NAME, FAMILY: TEXT,
// TEXT" with the view tree's texts in tree order, or "NAME, FAMILY, empty" when it has none.
#include <string>

#include "catalogue/widget_family.hpp"
#include "views/node.hpp"

namespace orvane::desktop {

std::string accessibleName(const std::string& kind, catalogue::WidgetFamily family,
                           const views::Node* tree);

}  // namespace orvane::desktop
