#pragma once
// The customizable widget's timeline entry: the design and its values, exactly as decoded.
#include <optional>
#include <tuple>

#include "customizable/widget_config.hpp"
#include "customizable/widget_snapshot.hpp"
#include "records/date.hpp"
#include "records/fields.hpp"

namespace orvane::customizable {

// How dates are written in the design and snapshot files, and in the entry's copies of them:
// numbers of seconds since 2001-01-01 00:00:00 UTC.
inline constexpr records::DateStrategy kWidgetFileDates = records::DateStrategy::deferredToDate;

struct CustomizableWidgetEntry {
  records::Date date;  // when the entry was made
  std::optional<CustomizableWidgetConfig> config;
  std::optional<CustomizableWidgetSnapshot> snapshot;  // never present without a config
};

}  // namespace orvane::customizable

namespace orvane::records {
template <>
struct RecordFields<customizable::CustomizableWidgetEntry> {
  using R = customizable::CustomizableWidgetEntry;
  static constexpr auto fields = std::make_tuple(
      field("date", &R::date), field("config", &R::config, customizable::kWidgetFileDates),
      field("snapshot", &R::snapshot, customizable::kWidgetFileDates));
};
}  // namespace orvane::records
