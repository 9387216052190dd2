#pragma once
// A feed item's age as a short text: "now", "5m", "3h", "12d".
#include <string>

#include "catalogue/clock.hpp"
#include "records/date.hpp"

namespace orvane::views {

// Reads the clock each time it runs. Under a minute (and any future date) is "now"; then whole
// minutes, hours or days, cut down, with no space and no localization.
std::string relativeTimeText(records::Date date, const catalogue::Clock& clock);

}  // namespace orvane::views
