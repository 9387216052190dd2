#pragma once
// The JSON the host prints for the bundle, for entries and for timelines.
#include "catalogue/orvane_widgets.hpp"
#include "records/json_writer.hpp"

namespace orvane::host {

void writeBundle(records::JsonWriter& w,
                 const std::vector<catalogue::OrvaneWidgetDefinition>& body);
void writeEntry(records::JsonWriter& w, const catalogue::AnyEntry& entry);
void writeTimeline(records::JsonWriter& w, const catalogue::Timeline<catalogue::AnyEntry>& t);

}  // namespace orvane::host
