#include "host/held_files.hpp"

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

void HeldFiles::drop(std::uint32_t skip) {
  if (skip == kUsed) return;
  reasons[skip - 1].reset();
  freeReasons.push_back(skip - 1);
}

}  // namespace orvane::host
