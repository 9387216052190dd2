#pragma once
// The values a customizable widget shows: one file in "WidgetSnapshots" per design, holding the
// data of each data source.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "records/date.hpp"
#include "records/fields.hpp"

namespace orvane::customizable {

// The values of one data source. Each renderer reads only the fields of its own section type.
struct CustomizableWidgetSectionData {
  std::optional<std::string> metricValue;
  std::optional<std::string> metricLabel;
  std::optional<std::string> metricDelta;
  std::optional<std::vector<std::string>> listItems;
  std::optional<std::vector<double>> chartValues;
  std::optional<double> progressValue;  // a fraction: 1 is 100 %
  std::optional<std::string> progressLabel;
  std::optional<records::Date> countdownTarget;
  std::optional<std::string> countdownLabel;
  std::optional<std::string> quoteText;
  std::optional<std::string> quoteAttribution;
  std::optional<std::string> imageURL;
  std::optional<std::string> imageOverlayText;
  friend bool operator==(const CustomizableWidgetSectionData&,
                         const CustomizableWidgetSectionData&) = default;
};

struct CustomizableWidgetSnapshot {
  std::string configId;  // carried only; the pairing with a design is by file name
  std::map<std::string, CustomizableWidgetSectionData> sections;  // by data source id
  records::Date lastRefreshed;
  friend bool operator==(const CustomizableWidgetSnapshot&,
                         const CustomizableWidgetSnapshot&) = default;
};

}  // namespace orvane::customizable

namespace orvane::records {
template <>
struct RecordFields<customizable::CustomizableWidgetSectionData> {
  using R = customizable::CustomizableWidgetSectionData;
  static constexpr auto fields = std::make_tuple(
      field("metricValue", &R::metricValue), field("metricLabel", &R::metricLabel),
      field("metricDelta", &R::metricDelta), field("listItems", &R::listItems),
      field("chartValues", &R::chartValues), field("progressValue", &R::progressValue),
      field("progressLabel", &R::progressLabel), field("countdownTarget", &R::countdownTarget),
      field("countdownLabel", &R::countdownLabel), field("quoteText", &R::quoteText),
      field("quoteAttribution", &R::quoteAttribution), field("imageURL", &R::imageURL),
      field("imageOverlayText", &R::imageOverlayText));
};
template <>
struct RecordFields<customizable::CustomizableWidgetSnapshot> {
  using R = customizable::CustomizableWidgetSnapshot;
  static constexpr auto fields =
      std::make_tuple(field("configId", &R::configId), field("sections", &R::sections),
                      field("lastRefreshed", &R::lastRefreshed));
};
}  // namespace orvane::records
