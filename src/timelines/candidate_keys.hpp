#pragma once
// The keys of a record's candidates, in order, as a long-running host keeps them for every file
// of a record directory: a few in place, more on the heap. A feed item has one key (its date), a
// to-do project one per active task (its priority).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace orvane::timelines {

template <class Key, std::size_t Inline>
class CandidateKeys {
  static_assert(std::is_trivially_copyable_v<Key> && Inline > 0);

 public:
  CandidateKeys() = default;
  CandidateKeys(CandidateKeys&& other) noexcept { *this = std::move(other); }
  CandidateKeys& operator=(CandidateKeys&& other) noexcept {
    if (this != &other) {
      release();
      size_ = std::exchange(other.size_, 0);
      if (size_ > Inline) {
        heap_ = std::exchange(other.heap_, nullptr);
      } else {
        std::memcpy(inline_, other.inline_, sizeof inline_);
      }
    }
    return *this;
  }
  CandidateKeys(const CandidateKeys&) = delete;
  CandidateKeys& operator=(const CandidateKeys&) = delete;
  ~CandidateKeys() { release(); }

  // Every key at once: the heap holds exactly as many as there are beyond the few in place.
  template <class Keys>
  static CandidateKeys of(const Keys& keys) {
    CandidateKeys out;
    out.size_ = static_cast<std::uint32_t>(keys.size());
    Key* to = out.size_ > Inline ? (out.heap_ = new Key[out.size_]) : out.inline_;
    std::copy(keys.begin(), keys.end(), to);
    return out;
  }

  std::size_t size() const { return size_; }
  const Key* begin() const { return size_ > Inline ? heap_ : inline_; }
  const Key* end() const { return begin() + size_; }

  friend bool operator==(const CandidateKeys& a, const CandidateKeys& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  void release() {
    if (size_ > Inline) delete[] heap_;
    size_ = 0;
  }

  std::uint32_t size_ = 0;
  union {
    Key inline_[Inline]{};
    Key* heap_;
  };
};

}  // namespace orvane::timelines
