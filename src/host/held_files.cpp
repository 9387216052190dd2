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

void HeldFiles::setName(File& file, std::string_view name) {
  setName(file, store::HeldName(name).view());
}

void HeldFiles::setName(File& file, store::HeldNameView held) {
  file.nameAt = append(held.bytes);
  file.nameLength = static_cast<std::uint8_t>(held.bytes.size());
  file.nameForm = held.form;
}

void HeldFiles::setThumbnail(File& file, std::string_view name) {
  // Packed only when it is one of the names packing knows; any other is kept whole, however long.
  if (name.size() <= 255) {
    const store::HeldName held(name);
    if (held.view().form != store::NameForm::plain) return setThumbnail(file, held.view());
  }
  setThumbnail(file, store::HeldNameView{name, store::NameForm::plain});
}

void HeldFiles::setThumbnail(File& file, store::HeldNameView held) {
  file.thumbnailAt = append(held.bytes);
  file.thumbnailLength = static_cast<std::uint32_t>(held.bytes.size());
  file.thumbnailForm = held.form;
}

void HeldFiles::drop(std::uint32_t skip) {
  if (skip == kUsed) return;
  reasons[skip - 1].reset();
  freeReasons.push_back(skip - 1);
}

}  // namespace orvane::host
