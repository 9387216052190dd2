#pragma once
// Keeps the first `limit` values of what a stable sort by key would give, while the values stream
// by: a value goes after every kept value whose key ranks the same or higher, so ties keep the
// order in which they came. Memory stays at `limit` values however many stream by, and a value
// that is not kept is not moved from.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace orvane::timelines {

template <class Key, class Value, class RanksHigher>
class StableTopK {
 public:
  struct Kept {
    Key key;
    Value value;
  };

  StableTopK(std::size_t limit, RanksHigher ranksHigher) : limit_(limit), higher_(ranksHigher) {
    kept_.reserve(limit);
  }

  // Whether a value of this key would be kept now.
  bool admits(const Key& key) const {
    return limit_ > 0 && (kept_.size() < limit_ || higher_(key, kept_.back().key));
  }

  void offer(const Key& key, Value&& value) {
    if (!admits(key)) return;
    // First kept value that `key` ranks strictly higher than.
    auto at = std::find_if(kept_.begin(), kept_.end(),
                           [&](const Kept& k) { return higher_(key, k.key); });
    kept_.insert(at, Kept{key, std::move(value)});
    if (kept_.size() > limit_) kept_.pop_back();
  }

  bool full() const { return kept_.size() == limit_; }
  const std::vector<Kept>& kept() const { return kept_; }
  std::vector<Kept> take() && { return std::move(kept_); }

 private:
  std::size_t limit_;
  RanksHigher higher_;
  std::vector<Kept> kept_;
};

}  // namespace orvane::timelines
