#pragma once
// A placed widget as the HTTP interface shows it:
// {"id", "kind", "family", "version", "refreshedAt", "reloadAt", "entry"}, the entry exactly as
// `timeline` prints it. An entry can run to megabytes (the pipelines widget's holds every stored
// pipeline), so the document is read a part at a time and never needs to be made whole.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "live/live_host.hpp"
#include "web/pulled_body.hpp"

namespace orvane::web {

using WidgetStates = std::vector<std::shared_ptr<const live::WidgetState>>;

// W, or {"widgets": [W, ...]}, a part at a time.
std::shared_ptr<PulledBody::Source> widgetParts(std::shared_ptr<const live::WidgetState> widget);
std::shared_ptr<PulledBody::Source> widgetsParts(WidgetStates widgets);

// The length of the entries' texts: past EntryText::kLongText, the document is sent in parts.
std::size_t entriesSize(const WidgetStates& widgets);

}  // namespace orvane::web
