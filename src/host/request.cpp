/*
 * Resolves the words of a request (kind, family, time, entry) into the catalogue's and records'
 * own values. A word that cannot be resolved throws a UsageError that repeats it and says what is
 * expected. The family is checked against a widget, so requireWidget has to succeed before
 * requireFamily can be asked.
 */
#include "host/request.hpp"

#include "host/host_text.hpp"

namespace orvane::host {
namespace {
// The name callback turns each item into text, so one function lists both widget kinds and
// families; an empty list gives an empty string.
template <class Items, class Name>
std::string joined(const Items& items, Name name) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ", ";
    out += name(item);
  }
  return out;
}
}  // namespace

const catalogue::OrvaneWidgetDefinition& requireWidget(const std::string& kind) {
  if (const auto* widget = catalogue::widgetOfKind(kind)) {
    // A widget that is in the catalogue but has no snapshot function is refused with its own
    // message. This also guarantees that entryFor can call the snapshot of a widget obtained here.
    if (!widget->snapshot) {
      throw UsageError(tr("widget kind '%@' is not yet available", {kind}));
    }
    return *widget;
  }
  throw UsageError(
      // TRANSLATORS: the kind given, then the list of the widgets' kinds.
      tr("unknown widget kind '%@'; expected one of: %@",
         {kind, joined(catalogue::OrvaneWidgets(), [](const auto& d) { return d.kind; })}));
}

catalogue::WidgetFamily requireFamily(const catalogue::OrvaneWidgetDefinition& widget,
                                      const std::optional<std::string>& family) {
  const std::string allowed = joined(widget.supportedFamilies, [](catalogue::WidgetFamily f) {
    return std::string(catalogue::familyName(f));
  });
  // With no family asked for, the first supported one is the default, so the order of that list
  // matters and the list must not be empty.
  if (!family) return widget.supportedFamilies.front();
  const auto parsed = catalogue::familyNamed(*family);
  // Two different mistakes share one message: a word that names no family, and a real family this
  // widget lacks.
  if (!parsed || !widget.supports(*parsed)) {
    // TRANSLATORS: the widget's kind, the family given, then the families it supports.
    throw UsageError(tr("widget %@ does not support family '%@'; supported: %@",
                        {widget.kind, *family, allowed}));
  }
  return *parsed;
}

records::Date requireTime(const std::string& text) {
  if (auto date = records::parseRFC3339(text)) return *date;
  throw UsageError(tr("--now '%@' is not an RFC 3339 time; expected for example %@",
                      {text, "2026-03-01T08:15:00Z"}));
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
  // A timeline stands for its first entry here, so the widget must return at least one. The entry
  // is moved out because the local timeline is discarded.
  auto timeline = widget.timeline(context, env);
  return std::move(timeline.entries.front());
}

}  // namespace orvane::host
