#pragma once
// The customizable widget's view: the design's sections stacked from the top-left on its
// background, or an invitation to design one. The same tree for every family; no deep link.
#include "customizable/color_scheme.hpp"
#include "customizable/section_renderers.hpp"
#include "customizable/widget_entry.hpp"
#include "views/node.hpp"

namespace orvane::customizable {

views::Node CustomizableWidgetView(const CustomizableWidgetEntry& entry);

// The configuration's colours, or defaultColorScheme without one.
CustomizableWidgetColorScheme activeColorScheme(const CustomizableWidgetEntry& entry);

// The snapshot's values under the section's data source id (compared exactly); null without a
// snapshot or such a key.
SectionData sectionData(const CustomizableWidgetEntry& entry,
                        const CustomizableWidgetSection& section);

}  // namespace orvane::customizable
