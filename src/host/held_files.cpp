#include "host/held_files.hpp"

#include <algorithm>
#include <utility>

namespace orvane::host {

std::uint32_t HeldFiles::keep(std::shared_ptr<const Skip> why) {
  if (!why) return kUsed;
  if (!freeReasons.empty()) {
    const std::uint32_t slot = freeReasons.back();
    freeReasons.pop_back();
    reasons[slot] = std::move(why);
    return slot + 1;
  }
  reasons.push_back(std::move(why));
  return static_cast<std::uint32_t>(reasons.size());
}

std::uint32_t HeldFiles::append(std::string_view text) {
  const auto at = static_cast<std::uint32_t>(pool.size());
  if (pool.size() + text.size() > pool.capacity()) {
    std::string grown;
    grown.reserve(pool.size() + text.size() + std::max<std::size_t>(4096, pool.size() / 32));
    grown.append(pool);
    pool.swap(grown);
  }
  pool.append(text);
  return at;
}

void HeldFiles::drop(std::uint32_t skip) {
  if (skip == kUsed) return;
  reasons[skip - 1].reset();
  freeReasons.push_back(skip - 1);
}

}  // namespace orvane::host
