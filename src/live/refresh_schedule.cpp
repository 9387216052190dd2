/*
 * Keeps, for each id, the last request and the moment its next one is due. A request's start
 * clears the due moment, a reload call sets a new one no sooner than the floor allows, and
 * `takeDue` clears what it hands out, so an id comes back only after another reload call. A moment
 * worked out from a date keeps that date beside it for `follow`.
 */
#include "live/refresh_schedule.hpp"

#include <algorithm>

namespace orvane::live {

void RefreshSchedule::began(const std::string& id, Steady::time_point at) {
  Placement& p = placements_[id];
  p.lastRequest = at;
  p.due.reset();
  p.date.reset();
}

RefreshSchedule::Steady::time_point RefreshSchedule::dueFor(const Placement& p,
                                                            Steady::time_point reload) const {
  // With a floor of 1 s and a request at 10.0 s, a reload at 10.2 s becomes 11.0 s and one at 15 s
  // stays. An id with no request yet has no floor.
  return p.lastRequest ? std::max(reload, *p.lastRequest + floor_) : reload;
}

void RefreshSchedule::reloadAt(const std::string& id, Steady::time_point reload) {
  Placement& p = placements_[id];
  p.due = dueFor(p, reload);
  // A date left by an earlier `reloadOn` would let `follow` overwrite this moment.
  p.date.reset();
}

void RefreshSchedule::reloadOn(const std::string& id, records::Date date, const LiveClock& clock) {
  Placement& p = placements_[id];
  p.due = dueFor(p, clock.realTimeOf(date));
  p.date = date;
}

void RefreshSchedule::follow(const LiveClock& clock) {
  for (auto& [id, p] : placements_) {
    // Worked out from the date, not from the old moment, so repeated calls add up no error.
    if (p.due && p.date) p.due = dueFor(p, clock.realTimeOf(*p.date));
  }
}

bool RefreshSchedule::followsClock() const {
  return std::any_of(placements_.begin(), placements_.end(),
                     [](const auto& entry) { return entry.second.due && entry.second.date; });
}

void RefreshSchedule::forget(const std::string& id) {
  placements_.erase(id);
}

std::optional<RefreshSchedule::Steady::time_point> RefreshSchedule::next() const {
  std::optional<Steady::time_point> earliest;
  for (const auto& [id, p] : placements_) {
    if (p.due && (!earliest || *p.due < *earliest)) earliest = p.due;
  }
  return earliest;
}

std::vector<std::string> RefreshSchedule::takeDue(Steady::time_point now) {
  std::vector<std::pair<Steady::time_point, std::string>> due;
  for (auto& [id, p] : placements_) {
    if (p.due && *p.due <= now) {
      due.emplace_back(*p.due, id);
      p.due.reset();
      p.date.reset();
    }
  }
  // The map gives ids in ascending order, so ids due at the same moment stay in that order.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> ids;
  for (auto& [at, id] : due) ids.push_back(std::move(id));
  return ids;
}

}  // namespace orvane::live
