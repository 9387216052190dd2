#pragma once
// The renderers of a design's sections, one per section type, chosen by the section's `type`.
// Each is a pure function of the section, its values (null when the snapshot has none for it)
// and the colour scheme in effect.
#include <optional>
#include <string>

#include "customizable/color_scheme.hpp"
#include "customizable/widget_config.hpp"
#include "customizable/widget_snapshot.hpp"
#include "views/node.hpp"

namespace orvane::customizable {

using SectionData = const CustomizableWidgetSectionData*;

// "metric", "bulletList", "progress", "quote", "countdown" (exactly, case-sensitive); any other
// type gets fallbackLabel.
views::Node sectionView(const CustomizableWidgetSection& section, SectionData data,
                        const CustomizableWidgetColorScheme& scheme);

views::Node metricSection(const CustomizableWidgetSection& section, SectionData data,
                          const CustomizableWidgetColorScheme& scheme);
views::Node bulletListSection(const CustomizableWidgetSection& section, SectionData data,
                              const CustomizableWidgetColorScheme& scheme);
views::Node progressSection(const CustomizableWidgetSection& section, SectionData data,
                            const CustomizableWidgetColorScheme& scheme);
views::Node quoteSection(const CustomizableWidgetSection& section, SectionData data,
                         const CustomizableWidgetColorScheme& scheme);
views::Node countdownSection(const CustomizableWidgetSection& section, SectionData data,
                             const CustomizableWidgetColorScheme& scheme);
views::Node fallbackLabel(const CustomizableWidgetSection& section, SectionData data,
                          const CustomizableWidgetColorScheme& scheme);

// The section's label in upper case (full Unicode mapping, the same in every locale); none
// without a label.
std::optional<views::Node> sectionHeader(const CustomizableWidgetSection& section,
                                         const CustomizableWidgetColorScheme& scheme);
// A dot in the accent colour and one line of the item.
views::Node bulletRow(const std::string& item, const CustomizableWidgetColorScheme& scheme);
// A track, an arc over the fraction and the whole percent in the middle.
views::Node progressRing(SectionData data, const CustomizableWidgetColorScheme& scheme);

}  // namespace orvane::customizable
