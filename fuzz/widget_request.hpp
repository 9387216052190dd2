#pragma once
// How the widget targets read a fuzz input: the widget (byte 0, in bundle order), the clock
// (bytes 1 to 8, little-endian, within the years 0000 to 9999 like the records' dates) and the
// JSON of the entry's records (the rest; fuzz/entry_from_records.hpp).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/entry_from_records.hpp"
#include "records/date.hpp"

namespace orvane::fuzzing {

struct WidgetRequest {
  std::size_t widget;
  records::Date now;
  std::string json;
};

inline std::optional<WidgetRequest> widgetRequest(const uint8_t* data, std::size_t size) {
  if (size < 9) return std::nullopt;
  int64_t clock = 0;
  std::memcpy(&clock, data + 1, sizeof clock);
  constexpr int64_t kSpan = 316000000000;
  return WidgetRequest{data[0] % kWidgetCount,
                       records::Date{static_cast<double>(clock % kSpan) - 63000000000.0},
                       std::string(reinterpret_cast<const char*>(data + 9), size - 9)};
}

}  // namespace orvane::fuzzing
