#pragma once
// When the store watch hands its changes on. The first change after a quiet moment goes at once,
// so that a single write shows as soon as it can; the changes that follow within the gathering
// window wait for its end and go together, and so does every window's worth after them while the
// changes keep coming. A burst shorter than the window thus costs two refreshes, not one each,
// and a steady stream one per window.
//
// Pure bookkeeping on the times it is given, so that a test can move the clock.
#include <chrono>
#include <optional>

namespace orvane::live {

class ChangeGathering {
 public:
  using Clock = std::chrono::steady_clock;
  explicit ChangeGathering(Clock::duration window) : window_(window) {}

  // A change came at `now`: whether it goes at once (else it waits until due()).
  bool arrived(Clock::time_point now);
  // When the changes that wait are to go; none when none waits.
  std::optional<Clock::time_point> due() const;
  // The clock reached `now`: whether the changes that wait go now.
  bool elapse(Clock::time_point now);

 private:
  Clock::duration window_;
  std::optional<Clock::time_point> windowEnds_;  // none: quiet
  bool waiting_ = false;
};

}  // namespace orvane::live
