#include "customizable/section_renderers.hpp"
#include "views/builder.hpp"
#include "views/hex_color.hpp"

namespace orvane::customizable {

using namespace views;

// The quote between curly quotation marks and its attribution; the section's label is not shown.
Node quoteSection(const CustomizableWidgetSection&, SectionData data,
                  const CustomizableWidgetColorScheme& scheme) {
  std::optional<Node> quote, attribution;
  if (data && data->quoteText) {
    // TRANSLATORS: a quotation; use the quotation marks of your language around "%@".
    quote = localized("\u201C%@\u201D", {*data->quoteText})
                .font(Font::textStyle(TextStyle::callout).italicized())
                .foregroundStyle(colorFromHex(scheme.primary))
                .lineLimit(3);
  }
  if (data && data->quoteAttribution) {
    // TRANSLATORS: who said the quotation above, "%@".
    attribution = localized("\u2014 %@", {*data->quoteAttribution})
                      .font(Font::textStyle(TextStyle::caption2))
                      .foregroundStyle(colorFromHex(scheme.secondary));
  }
  return vstack(HorizontalAlignment::leading, 4.0, std::move(quote), std::move(attribution));
}

}  // namespace orvane::customizable
