#include "live/change_gathering.hpp"

namespace orvane::live {

bool ChangeGathering::arrived(Clock::time_point now) {
  if (!windowEnds_ || now >= *windowEnds_) {
    // Quiet until now: it goes, and what follows within the window is gathered.
    windowEnds_ = now + window_;
    waiting_ = false;
    return true;
  }
  waiting_ = true;
  return false;
}

std::optional<ChangeGathering::Clock::time_point> ChangeGathering::due() const {
  if (!waiting_) return std::nullopt;
  return windowEnds_;
}

bool ChangeGathering::elapse(Clock::time_point now) {
  if (!windowEnds_ || now < *windowEnds_) return false;
  if (!waiting_) {
    windowEnds_.reset();  // a whole window without a change: quiet again
    return false;
  }
  // What was gathered goes, and a new window opens: the changes have not stopped yet.
  waiting_ = false;
  windowEnds_ = now + window_;
  return true;
}

}  // namespace orvane::live
