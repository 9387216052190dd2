/*
 * Folds a file's stat fields into a stamp that can be compared, and judges whether its last change
 * is too fresh for that stamp to be relied on.
 */
#include "store/file_stamp.hpp"

#include <time.h>

#include <algorithm>

namespace orvane::store {
namespace {

// For a given `h`, different `v` give different results, since each step can be undone.
std::uint64_t mixed(std::uint64_t h, std::uint64_t v) {
  // splitmix64's finaliser over the running value: every bit of each field reaches every bit.
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

}  // namespace

FileStamp stampOf(const struct stat& st) {
  std::uint64_t h = 0;
  for (const std::uint64_t v :
       {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_size),
        static_cast<std::uint64_t>(st.st_mode), static_cast<std::uint64_t>(st.st_mtim.tv_sec),
        static_cast<std::uint64_t>(st.st_mtim.tv_nsec),
        static_cast<std::uint64_t>(st.st_ctim.tv_sec),
        static_cast<std::uint64_t>(st.st_ctim.tv_nsec)}) {
    h = mixed(h, v);
  }
  return {static_cast<std::uint64_t>(st.st_ino), h};
}

bool isRecent(const struct stat& st) {
  timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto ns = [](const timespec& t) {
    return static_cast<long double>(t.tv_sec) * 1e9L + static_cast<long double>(t.tv_nsec);
  };
  // The change time counts too, because it moves even when the modification time is set back. A
  // change at 10.4 s is recent at 11.3 s but not at 11.4 s.
  const long double latest = std::max(ns(st.st_mtim), ns(st.st_ctim));
  return ns(now) - latest < 1e9L;
}

}  // namespace orvane::store
