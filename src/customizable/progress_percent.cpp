#include "customizable/progress_percent.hpp"

#include <cmath>
#include <limits>

namespace orvane::customizable {

int64_t progressPercent(std::optional<double> progressValue) {
  if (!progressValue || std::isnan(*progressValue)) return 0;
  const double percent = std::trunc(*progressValue * 100);
  // 2^63 is the first double past the range; every double below it converts exactly.
  constexpr double kBeyond = 9223372036854775808.0;
  if (percent >= kBeyond) return std::numeric_limits<int64_t>::max();
  if (percent < -kBeyond) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(percent);
}

}  // namespace orvane::customizable
