#pragma once
// When each placement's timeline is next due for its reload date: at the real moment the clock
// shows that date, but never sooner than a second of real time after its last request, so a
// reload date at or before the request (a cadence of 0) cannot make a placement spin.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvane::live {

class RefreshSchedule {
 public:
  using Steady = std::chrono::steady_clock;
  explicit RefreshSchedule(Steady::duration floor = std::chrono::seconds(1)) : floor_(floor) {}

  // A request of `id`'s timeline began at `at`: nothing is due for it until its answer says when.
  void began(const std::string& id, Steady::time_point at);
  // Its timeline's reload date comes at the real moment `reload`.
  void reloadAt(const std::string& id, Steady::time_point reload);
  void forget(const std::string& id);

  // The earliest moment something is due, if anything is.
  std::optional<Steady::time_point> next() const;
  // The ids due at `now`, earliest first; they are due no more.
  std::vector<std::string> takeDue(Steady::time_point now);

 private:
  struct Placement {
    std::optional<Steady::time_point> lastRequest;
    std::optional<Steady::time_point> due;
  };
  Steady::duration floor_;
  std::map<std::string, Placement> placements_;
};

}  // namespace orvane::live
