#pragma once
// Keeps the first `limit` elements of what a stable sort would give, while the elements stream
// by: an element goes after every kept element that ranks the same or higher, so ties keep the
// order in which they came. Memory stays at `limit` elements however many stream by.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace orvane::timelines {

template <class T, class RanksHigher>
class StableTopK {
 public:
  StableTopK(std::size_t limit, RanksHigher ranksHigher) : limit_(limit), higher_(ranksHigher) {
    kept_.reserve(limit);
  }

  void offer(T&& value) {
    if (limit_ == 0) return;
    // First kept element that `value` ranks strictly higher than.
    auto at =
        std::find_if(kept_.begin(), kept_.end(), [&](const T& k) { return higher_(value, k); });
    if (at == kept_.end() && kept_.size() == limit_) return;
    kept_.insert(at, std::move(value));
    if (kept_.size() > limit_) kept_.pop_back();
  }

  std::vector<T> take() && { return std::move(kept_); }
  bool empty() const { return kept_.empty(); }

 private:
  std::size_t limit_;
  RanksHigher higher_;
  std::vector<T> kept_;
};

}  // namespace orvane::timelines
