/*
 * Converts between real moments on the steady clock and the moments the host shows. Without start_
 * it follows the system time; with it, the shown time is start_ plus the real time since
 * startedAt_ multiplied by rate_, plus any step. at() and realTimeOf() undo each other, up to the
 * cut in realSeconds(), so their formulas must change together.
 */
#include "live/live_clock.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orvane::live {
namespace {

// Waits longer than this are cut to it: a reload date a century away must not overflow the
// steady clock's arithmetic, and nothing waits that long anyway.
constexpr double kLongestWaitSeconds = 10.0 * 365 * 24 * 3600;

LiveClock::Steady::duration realSeconds(double seconds) {
  if (!(seconds < kLongestWaitSeconds)) seconds = kLongestWaitSeconds;  // NaN too
  seconds = std::max(seconds, -kLongestWaitSeconds);
  return std::chrono::duration_cast<LiveClock::Steady::duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace

LiveClock LiveClock::system() {
  return LiveClock();
}

LiveClock LiveClock::from(records::Date start, double rate) {
  return from(start, rate, Steady::now());
}

LiveClock LiveClock::from(records::Date start, double rate, Steady::time_point startedAt) {
  // Refusing 0 also keeps realTimeOf() from dividing by it; NaN fails the test too.
  if (!validRate(rate)) {
    throw std::invalid_argument("the clock rate must be above 0 and at most 100000");
  }
  LiveClock clock;
  clock.start_ = start;
  clock.rate_ = rate;
  clock.startedAt_ = startedAt;
  return clock;
}

LiveClock LiveClock::from(records::Date start, double rate,
                          std::shared_ptr<const std::atomic<double>> stepped) {
  LiveClock clock = from(start, rate);
  clock.stepped_ = std::move(stepped);
  return clock;
}

records::Date LiveClock::now() const {
  if (!start_) return catalogue::Clock::system().now();
  return at(Steady::now());
}

records::Date LiveClock::at(Steady::time_point real) const {
  if (!start_) {
    // System time has no fixed start here, so `real` is placed by its distance from the steady
    // clock's present.
    const double ahead = std::chrono::duration<double>(real - Steady::now()).count();
    return catalogue::Clock::system().now().adding(ahead);
  }
  const double elapsed = std::chrono::duration<double>(real - startedAt_).count();
  return start_->adding(elapsed * rate_ + steppedSeconds());
}

LiveClock::Steady::time_point LiveClock::realTimeOf(records::Date moment) const {
  if (!start_) {
    const records::Date now = catalogue::Clock::system().now();
    return Steady::now() + realSeconds(moment.sinceReference - now.sinceReference);
  }
  // At rate 60 with a step of 10, a moment 130 seconds after start_ falls (130 - 10) / 60 = 2 real
  // seconds after startedAt_. The step comes off before the division because the rate does not
  // scale it. The result holds only until the step changes.
  return startedAt_ +
         realSeconds((moment.sinceReference - start_->sinceReference - steppedSeconds()) / rate_);
}

}  // namespace orvane::live
