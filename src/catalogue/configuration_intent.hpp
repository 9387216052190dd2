#pragma once
// The configuration of the five intent-configured widgets. It declares no parameters, so every
// value is the same and carries nothing.
#include <string_view>
#include <tuple>

#include "records/fields.hpp"

namespace orvane::catalogue {

struct ConfigurationAppIntent {
  static constexpr std::string_view title = "Configuration";  // a localizable text
  friend constexpr bool operator==(ConfigurationAppIntent, ConfigurationAppIntent) { return true; }
};

}  // namespace orvane::catalogue

namespace orvane::records {
template <>
struct RecordFields<catalogue::ConfigurationAppIntent> {
  static constexpr auto fields = std::tuple<>{};
};
}  // namespace orvane::records
