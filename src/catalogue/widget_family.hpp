/*
 * Defines the widget sizes and, through one table, their conversion to and from text.
 */
#pragma once
// The widget sizes a widget may offer.
#include <optional>
#include <string_view>
#include <utility>

#include "records/fields.hpp"

namespace orvane::catalogue {

enum class WidgetFamily { systemSmall, systemMedium, systemLarge };

}  // namespace orvane::catalogue

namespace orvane::records {
// Must stand before familyName and familyNamed, whose bodies use the table for this enum; hence
// the namespace is closed and reopened.
template <>
struct EnumTexts<catalogue::WidgetFamily> {
  // A new size needs a row here as well as an enumerator.
  static constexpr std::pair<catalogue::WidgetFamily, std::string_view> cases[] = {
      {catalogue::WidgetFamily::systemSmall, "systemSmall"},
      {catalogue::WidgetFamily::systemMedium, "systemMedium"},
      {catalogue::WidgetFamily::systemLarge, "systemLarge"}};
};
}  // namespace orvane::records

namespace orvane::catalogue {

constexpr std::string_view familyName(WidgetFamily f) {
  return records::enumText(f);
}
constexpr std::optional<WidgetFamily> familyNamed(std::string_view name) {
  return records::enumFromText<WidgetFamily>(name);
}

}  // namespace orvane::catalogue
