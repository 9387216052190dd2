#pragma once
// The live host's clock: the system's time, or a moment given at start that runs from there at a
// chosen rate. Reload dates are on this clock; timers turn them into real waits.
#include <chrono>
#include <optional>

#include "catalogue/clock.hpp"
#include "records/date.hpp"

namespace orvane::live {

class LiveClock {
 public:
  using Steady = std::chrono::steady_clock;

  // System time.
  static LiveClock system();
  // `start` when the host starts (now), running `rate` times real speed (0 < rate <= 100000).
  static LiveClock from(records::Date start, double rate);

  records::Date now() const;
  // The real moment at which this clock shows `moment` (in the past when it already has).
  Steady::time_point realTimeOf(records::Date moment) const;

 private:
  std::optional<records::Date> start_;  // none: system time
  double rate_ = 1;
  Steady::time_point startedAt_;
};

}  // namespace orvane::live
