#pragma once
// A file name as a held listing keeps it: the names the host application gives its records and
// their thumbnails (a UUID in its canonical form, its letters all small or all capital, then
// ".json" or ".png") as the UUID's 16 bytes, any other name as it is. Each name has exactly one
// held form, so two names are the same exactly when their held forms are: names are compared,
// looked up and hashed held.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orvane::store {

enum class NameForm : std::uint8_t { plain, uuidSmall, uuidCapital, uuidSmallPng, uuidCapitalPng };

// A held form that refers to bytes kept elsewhere.
struct HeldNameView {
  std::string_view bytes;
  NameForm form = NameForm::plain;
  friend bool operator==(const HeldNameView&, const HeldNameView&) = default;
  // An order of held forms (not that of the names they stand for).
  friend bool operator<(const HeldNameView& a, const HeldNameView& b) {
    return a.form != b.form ? a.form < b.form : a.bytes < b.bytes;
  }
};

struct HeldNameHash {
  std::size_t operator()(const HeldNameView& n) const {
    return std::hash<std::string_view>{}(n.bytes) ^ static_cast<std::size_t>(n.form);
  }
};

// The held form of one name, in place.
class HeldName {
 public:
  // Names are at most 255 bytes long (NAME_MAX); a longer one is kept cut, and is never listed.
  explicit HeldName(std::string_view name);
  HeldNameView view() const { return {std::string_view(bytes_, size_), form_}; }
  operator HeldNameView() const { return view(); }

 private:
  char bytes_[255];
  std::uint8_t size_ = 0;
  NameForm form_ = NameForm::plain;
};

// The name a held form stands for.
std::string nameOf(HeldNameView held);

}  // namespace orvane::store
