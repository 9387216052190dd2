/*
 * Picks the renderer of one section by looking its type up in a constant table, then hands over
 * the section, values and colours unchanged; a type without a row goes to the fallback.
 */
#include <string_view>

#include "customizable/section_renderers.hpp"

namespace orvane::customizable {
namespace {

using Renderer = views::Node (*)(const CustomizableWidgetSection&, SectionData,
                                 const CustomizableWidgetColorScheme&);

// A new section type needs a row in the table and a function of the Renderer signature.
struct TypeRenderer {
  std::string_view type;
  Renderer render;
};

// Tested in this order; the first exact match decides.
constexpr TypeRenderer kRenderers[] = {
    {"metric", &metricSection}, {"bulletList", &bulletListSection}, {"progress", &progressSection},
    {"quote", &quoteSection},   {"countdown", &countdownSection},
};

}  // namespace

views::Node sectionView(const CustomizableWidgetSection& section, SectionData data,
                        const CustomizableWidgetColorScheme& scheme) {
  for (const auto& [type, render] : kRenderers) {
    if (section.type == type) return render(section, data, scheme);
  }
  return fallbackLabel(section, data, scheme);
}

}  // namespace orvane::customizable
