#pragma once
// A request after the command line has been read: which widget, which family, which entry.
#include <optional>
#include <stdexcept>
#include <string>

#include "catalogue/orvane_widgets.hpp"

namespace orvane::host {

// A mistake in what was asked; its message names the mistake and what is allowed.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class EntryKind { placeholder, snapshot, timeline };

// The widget of a kind, or a usage error listing the bundle's kinds.
const catalogue::OrvaneWidgetDefinition& requireWidget(const std::string& kind);

// The family asked for (or the widget's first), or a usage error listing the widget's families.
catalogue::WidgetFamily requireFamily(const catalogue::OrvaneWidgetDefinition& widget,
                                      const std::optional<std::string>& family);

// The moment `--now` names, or a usage error.
records::Date requireTime(const std::string& text);

// The entry of the operation asked for.
catalogue::AnyEntry entryFor(const catalogue::OrvaneWidgetDefinition& widget, EntryKind kind,
                             const catalogue::TimelineContext& context,
                             const catalogue::HostEnvironment& env);

}  // namespace orvane::host
