#pragma once
// The whole percent a progress ring shows for a fraction.
#include <cstdint>
#include <optional>

namespace orvane::customizable {

// progressValue × 100 truncated toward zero; 0 without a value. A product beyond the signed
// 64-bit range gives the nearest end of it, and NaN gives 0, so no value makes the ring fail.
int64_t progressPercent(std::optional<double> progressValue);

}  // namespace orvane::customizable
