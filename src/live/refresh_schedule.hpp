#pragma once
// When each placement's timeline is next due for its reload date: at the real moment the clock
// shows that date, but never sooner than a second of real time after its last request, so a
// reload date at or before the request (a cadence of 0) cannot make a placement spin.
//
// A reload date given as a date on the live clock is turned into a real moment again each time
// the schedule follows the clock: the steady clock the waits run on stops while the machine
// sleeps and ignores a system time that is set, so a moment worked out once can lag the clock.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "live/live_clock.hpp"
#include "records/date.hpp"

namespace orvane::live {

class RefreshSchedule {
 public:
  using Steady = std::chrono::steady_clock;
  explicit RefreshSchedule(Steady::duration floor = std::chrono::seconds(1)) : floor_(floor) {}

  // A request of `id`'s timeline began at `at`: nothing is due for it until its answer says when.
  void began(const std::string& id, Steady::time_point at);
  // Its timeline's reload date comes at the real moment `reload`.
  void reloadAt(const std::string& id, Steady::time_point reload);
  // Its timeline's reload date is `date` on `clock`: due at the real moment the clock shows it,
  // as `follow` works that out again.
  void reloadOn(const std::string& id, records::Date date, const LiveClock& clock);
  // Works out again, on `clock` as it stands now, when each reload date given as a date comes.
  void follow(const LiveClock& clock);
  // Whether a reload date given as a date still waits: only following the clock brings it on time.
  bool followsClock() const;
  void forget(const std::string& id);

  // The earliest moment something is due, if anything is.
  std::optional<Steady::time_point> next() const;
  // The ids due at `now`, earliest first; they are due no more.
  std::vector<std::string> takeDue(Steady::time_point now);

 private:
  struct Placement {
    std::optional<Steady::time_point> lastRequest;
    std::optional<Steady::time_point> due;
    std::optional<records::Date> date;  // what `due` was worked out from, when on the clock
  };
  Steady::time_point dueFor(const Placement& p, Steady::time_point reload) const;

  Steady::duration floor_;
  std::map<std::string, Placement> placements_;
};

}  // namespace orvane::live
