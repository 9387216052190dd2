#pragma once
// The bundle, entries and timelines as JSON: the form the commands print and the live host
// hands out.
#include "catalogue/orvane_widgets.hpp"
#include "records/json_writer.hpp"

namespace orvane::catalogue {

void writeBundle(records::JsonWriter& w, const std::vector<OrvaneWidgetDefinition>& body);
void writeEntry(records::JsonWriter& w, const AnyEntry& entry);
void writeTimeline(records::JsonWriter& w, const Timeline<AnyEntry>& t);

}  // namespace orvane::catalogue
