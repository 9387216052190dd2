/*
 * Draws one metric from texts the data already holds, without formatting any number itself.
 */
#include "customizable/section_renderers.hpp"
#include "views/builder.hpp"
#include "views/hex_color.hpp"

namespace orvane::customizable {

using namespace views;

// The header, the big figure ("--" without one) and the figure's caption; the delta is not shown.
Node metricSection(const CustomizableWidgetSection& section, SectionData data,
                   const CustomizableWidgetColorScheme& scheme) {
  // Missing data and a missing metricValue both end in "--"; an empty text still counts as a
  // value.
  const std::string value = data && data->metricValue ? *data->metricValue : "--";
  // Stays empty without a metricLabel and is passed to vstack as it is, so both cases share one
  // return.
  std::optional<Node> caption;
  if (data && data->metricLabel) {
    caption = verbatim(*data->metricLabel)
                  .font(Font::textStyle(TextStyle::caption2))
                  .foregroundStyle(colorFromHex(scheme.secondary));
  }
  return vstack(HorizontalAlignment::leading, 2.0, sectionHeader(section, scheme),
                verbatim(value)
                    .font(Font::system(28, FontWeight::bold, FontDesign::rounded))
                    .foregroundStyle(colorFromHex(scheme.primary)),
                std::move(caption));
}

}  // namespace orvane::customizable
