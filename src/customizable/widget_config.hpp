#pragma once
// A Shapewright design: one file in "WidgetConfigs" holding the sections of a customizable widget,
// its colours and how often it reloads.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "customizable/color_scheme.hpp"
#include "records/fields.hpp"

namespace orvane::customizable {

// One section of a design; `type` chooses its renderer, `dataSourceId` its values in a snapshot.
struct CustomizableWidgetSection {
  std::string id;  // row identity within the configuration
  std::string type;
  std::string dataSourceId;
  std::optional<std::string> label;
  std::optional<int64_t> maxItems;  // most list rows; absent means 5
  friend bool operator==(const CustomizableWidgetSection&,
                         const CustomizableWidgetSection&) = default;
};

struct CustomizableWidgetConfig {
  std::string id;                                   // also names the snapshot file, `<id>.json`
  std::string name;                                 // not displayed
  std::string family;                               // not interpreted
  std::vector<CustomizableWidgetSection> sections;  // top to bottom
  CustomizableWidgetColorScheme colorScheme;
  double refreshCadence = 0;  // seconds between timeline reloads
  friend bool operator==(const CustomizableWidgetConfig&,
                         const CustomizableWidgetConfig&) = default;
};

}  // namespace orvane::customizable

namespace orvane::records {
template <>
struct RecordFields<customizable::CustomizableWidgetSection> {
  using R = customizable::CustomizableWidgetSection;
  static constexpr auto fields = std::make_tuple(
      field("id", &R::id), field("type", &R::type), field("dataSourceId", &R::dataSourceId),
      field("label", &R::label), field("maxItems", &R::maxItems));
};
template <>
struct RecordFields<customizable::CustomizableWidgetConfig> {
  using R = customizable::CustomizableWidgetConfig;
  static constexpr auto fields =
      std::make_tuple(field("id", &R::id), field("name", &R::name), field("family", &R::family),
                      field("sections", &R::sections), field("colorScheme", &R::colorScheme),
                      field("refreshCadence", &R::refreshCadence));
};
}  // namespace orvane::records
