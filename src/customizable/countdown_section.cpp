#include "customizable/section_renderers.hpp"
#include "views/builder.hpp"
#include "views/hex_color.hpp"

namespace orvane::customizable {

using namespace views;

// A caption (the data's, else the section's label as written) above the figure "--"; the target
// date is not read, so the section never changes with time.
Node countdownSection(const CustomizableWidgetSection& section, SectionData data,
                      const CustomizableWidgetColorScheme& scheme) {
  const std::optional<std::string>& text =
      data && data->countdownLabel ? data->countdownLabel : section.label;
  std::optional<Node> caption;
  if (text) {
    caption = verbatim(*text)
                  .font(Font::textStyle(TextStyle::caption))
                  .foregroundStyle(colorFromHex(scheme.secondary));
  }
  return vstack(HorizontalAlignment::leading, 2.0, std::move(caption),
                // TRANSLATORS: the figure a countdown section shows in place of a number.
                localized("--")
                    .font(Font::textStyle(TextStyle::title3).weighted(FontWeight::bold))
                    .foregroundStyle(colorFromHex(scheme.accent)));
}

}  // namespace orvane::customizable
