/*
 * Turns the words of a request into catalogue values and fetches the entry to draw. requireWidget
 * comes first, since requireFamily and entryFor work on the definition it returns. The require
 * functions either return a usable value or throw a UsageError that shows what would be accepted.
 */
#include "host/request.hpp"

namespace orvane::host {
namespace {
template <class Items, class Name>
std::string joined(const Items& items, Name name) {
  std::string out;
  for (const auto& item : items) {
    // The separator goes before an item once there is text, so "a" and "b" give "a, b" and no
    // comma trails.
    if (!out.empty()) out += ", ";
    out += name(item);
  }
  return out;
}
}  // namespace

const catalogue::OrvaneWidgetDefinition& requireWidget(const std::string& kind) {
  if (const auto* widget = catalogue::widgetOfKind(kind)) {
    // A kind the catalogue knows but that has no snapshot function gets its own message, so it is
    // not mistaken for a misspelling.
    if (!widget->snapshot) {
      throw UsageError("widget kind '" + kind + "' is not yet available");
    }
    return *widget;
  }
  throw UsageError("unknown widget kind '" + kind + "'; expected one of: " +
                   joined(catalogue::OrvaneWidgets(), [](const auto& d) { return d.kind; }));
}

catalogue::WidgetFamily requireFamily(const catalogue::OrvaneWidgetDefinition& widget,
                                      const std::optional<std::string>& family) {
  const std::string allowed = joined(widget.supportedFamilies, [](catalogue::WidgetFamily f) {
    return std::string(catalogue::familyName(f));
  });
  // Relies on the definition listing at least one family; the first one is the default.
  if (!family) return widget.supportedFamilies.front();
  const auto parsed = catalogue::familyNamed(*family);
  if (!parsed || !widget.supports(*parsed)) {
    throw UsageError("widget " + widget.kind + " does not support family '" + *family +
                     "'; supported: " + allowed);
  }
  return *parsed;
}

records::Date requireTime(const std::string& text) {
  if (auto date = records::parseRFC3339(text)) return *date;
  throw UsageError("--now '" + text + "' is not an RFC 3339 time; expected for example " +
                   "2026-03-01T08:15:00Z");
}

catalogue::AnyEntry entryFor(const catalogue::OrvaneWidgetDefinition& widget, EntryKind kind,
                             const catalogue::TimelineContext& context,
                             const catalogue::HostEnvironment& env) {
  switch (kind) {
    case EntryKind::placeholder:
      return widget.placeholder(context, env);
    case EntryKind::snapshot:
      return widget.snapshot(context, env);
    case EntryKind::timeline:
      break;
  }
  auto timeline = widget.timeline(context, env);
  // Relies on the timeline holding at least one entry. The timeline is local, so its first entry
  // can be moved out instead of copied.
  return std::move(timeline.entries.front());
}

}  // namespace orvane::host
