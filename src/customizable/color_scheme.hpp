#pragma once
// The colours of a customizable widget: hexadecimal RGB texts, read by colorFromHex when drawn.
#include <string>
#include <tuple>

#include "records/fields.hpp"

namespace orvane::customizable {

struct CustomizableWidgetColorScheme {
  std::string background;
  std::string primary;    // main text: metric values, list items, quote text, percentage
  std::string secondary;  // captions and labels; the progress ring's track
  std::string accent;     // bullets, the progress arc, the countdown figure
  std::string style;      // carried, never interpreted
  friend bool operator==(const CustomizableWidgetColorScheme&,
                         const CustomizableWidgetColorScheme&) = default;
};

// The scheme in effect when an entry carries no configuration.
inline CustomizableWidgetColorScheme defaultColorScheme() {
  return {"1C1C1E", "FFFFFF", "8E8E93", "0A84FF", "solid"};
}

}  // namespace orvane::customizable

namespace orvane::records {
template <>
struct RecordFields<customizable::CustomizableWidgetColorScheme> {
  using R = customizable::CustomizableWidgetColorScheme;
  static constexpr auto fields = std::make_tuple(
      field("background", &R::background), field("primary", &R::primary),
      field("secondary", &R::secondary), field("accent", &R::accent), field("style", &R::style));
};
}  // namespace orvane::records
