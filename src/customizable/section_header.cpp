/*
 * Builds a section's heading from its label: small semibold text in the scheme's secondary colour.
 */
#include "customizable/section_renderers.hpp"
#include "records/case_mapping.hpp"
#include "views/builder.hpp"
#include "views/hex_color.hpp"

namespace orvane::customizable {

using namespace views;

std::optional<Node> sectionHeader(const CustomizableWidgetSection& section,
                                  const CustomizableWidgetColorScheme& scheme) {
  // An empty label still counts as a label and gives a heading without characters.
  if (!section.label) return std::nullopt;
  return verbatim(records::uppercased(*section.label))
      .font(Font::textStyle(TextStyle::caption2).weighted(FontWeight::semibold))
      .foregroundStyle(colorFromHex(scheme.secondary));
}

}  // namespace orvane::customizable
