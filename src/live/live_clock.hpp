#pragma once
// The live host's clock: the system's time, or a moment given at start that runs from there at a
// chosen rate. Reload dates are on this clock; timers turn them into real waits.
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include "catalogue/clock.hpp"
#include "records/date.hpp"

namespace orvane::live {

class LiveClock {
 public:
  using Steady = std::chrono::steady_clock;

  // System time.
  static LiveClock system();
  static constexpr double kMaxRate = 100000;
  static constexpr bool validRate(double rate) { return rate > 0 && rate <= kMaxRate; }

  // `start` when the host starts (now), running `rate` times real speed. Throws
  // std::invalid_argument when the rate is not valid.
  static LiveClock from(records::Date start, double rate);
  // The same, showing `start` at the real moment `startedAt`.
  static LiveClock from(records::Date start, double rate, Steady::time_point startedAt);
  // The same, also showing `*stepped` seconds later, which a test sets while the real clock goes
  // on: the clock set forward or back, as the system's is when its time is set or the machine
  // wakes from a sleep that the steady clock did not count.
  static LiveClock from(records::Date start, double rate,
                        std::shared_ptr<const std::atomic<double>> stepped);

  records::Date now() const;
  // What the clock shows at the real moment `real`.
  records::Date at(Steady::time_point real) const;
  // The real moment at which this clock shows `moment` (in the past when it already has).
  Steady::time_point realTimeOf(records::Date moment) const;

 private:
  std::optional<records::Date> start_;  // none: system time
  double rate_ = 1;
  Steady::time_point startedAt_;
  std::shared_ptr<const std::atomic<double>> stepped_;  // none: never stepped

  double steppedSeconds() const { return stepped_ ? stepped_->load() : 0; }
};

}  // namespace orvane::live
