#pragma once
// A placed widget as the HTTP interface shows it:
// {"id", "kind", "family", "version", "refreshedAt", "reloadAt", "entry"}, the entry exactly as
// `timeline` prints it.
#include <memory>
#include <string>
#include <vector>

#include "live/live_host.hpp"

namespace orvane::web {

std::string widgetJson(const live::WidgetState& widget);
// {"widgets": [W, ...]}
std::string widgetsJson(const std::vector<std::shared_ptr<const live::WidgetState>>& widgets);

}  // namespace orvane::web
