#include "customizable/section_renderers.hpp"
#include "views/builder.hpp"
#include "views/hex_color.hpp"

namespace orvane::customizable {

using namespace views;

// A section of a type without renderer: its label, or its type, as a caption. Its data is unused.
Node fallbackLabel(const CustomizableWidgetSection& section, SectionData,
                   const CustomizableWidgetColorScheme& scheme) {
  return verbatim(section.label.value_or(section.type))
      .font(Font::textStyle(TextStyle::caption))
      .foregroundStyle(colorFromHex(scheme.secondary));
}

}  // namespace orvane::customizable
