#include "customizable/progress_percent.hpp"
#include "customizable/section_renderers.hpp"
#include "views/builder.hpp"
#include "views/hex_color.hpp"

namespace orvane::customizable {

using namespace views;

// The ring and, beside it, the data's caption.
Node progressSection(const CustomizableWidgetSection&, SectionData data,
                     const CustomizableWidgetColorScheme& scheme) {
  std::optional<Node> caption;
  if (data && data->progressLabel) {
    caption = verbatim(*data->progressLabel)
                  .font(Font::textStyle(TextStyle::caption))
                  .foregroundStyle(colorFromHex(scheme.secondary));
  }
  return hstack(VerticalAlignment::center, 10.0, progressRing(data, scheme).frame(40, 40),
                std::move(caption));
}

// Back to front: the track, the arc from the top running clockwise over the fraction (not
// clamped), and the whole percent.
Node progressRing(SectionData data, const CustomizableWidgetColorScheme& scheme) {
  const std::optional<double> value = data ? data->progressValue : std::nullopt;
  const double p = value.value_or(0);
  Stroke track{colorFromHex(scheme.secondary).opacity(0.2), 5};
  Stroke arc{colorFromHex(scheme.accent), 5, LineCap::round};
  return zstack(Alignment::center, circle().stroke(track),
                circle().trim(0, p).stroke(arc).rotationEffect(-90),
                // TRANSLATORS: a whole percentage in a small ring, "42%"; "%%" is the percent sign.
                localized("%lld%%", {progressPercent(value)})
                    .font(Font::textStyle(TextStyle::caption2).weighted(FontWeight::bold))
                    .foregroundStyle(colorFromHex(scheme.primary)));
}

}  // namespace orvane::customizable
