#include "views/message_catalogue.hpp"

#include <simdjson.h>

#include <cstdint>

namespace orvane::views {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr std::size_t kHeaderWords = 7;  // magic, revision, count, originals, translations, hash

uint32_t swapped(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

// The catalogue's words, in whichever byte order it was written.
class Words {
 public:
  explicit Words(std::string_view bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size(); }
  std::optional<uint32_t> at(uint64_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4) return std::nullopt;
    const auto b = [&](uint64_t i) { return static_cast<uint32_t>(uint8_t(bytes_[offset + i])); };
    const uint32_t little = b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
    return swap_ ? swapped(little) : little;
  }
  bool readMagic() {
    const auto word = at(0);
    if (word && *word == swapped(kMagic)) swap_ = true;
    return word && (*word == kMagic || swap_);
  }
  // Entry `i` of a table of (length, offset) pairs: the string it points at, which must lie
  // inside the bytes.
  std::optional<std::string_view> string(uint32_t table, uint32_t i) const {
    const uint64_t entry = uint64_t{table} + uint64_t{i} * 8;
    const auto length = at(entry), offset = at(entry + 4);
    if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset < *length) {
      return std::nullopt;
    }
    return bytes_.substr(*offset, *length);
  }

 private:
  std::string_view bytes_;
  bool swap_ = false;
};

std::vector<std::string> splitAtNul(std::string_view s) {
  std::vector<std::string> out;
  for (;;) {
    const auto end = s.find('\0');
    out.emplace_back(s.substr(0, end));
    if (end == std::string_view::npos) return out;
    s.remove_prefix(end + 1);
  }
}

// Whether the header's "charset=" (when it has one) names UTF-8, or ASCII, which UTF-8 holds.
bool namesUTF8(std::string_view header) {
  const auto at = header.find("charset=");
  if (at == std::string_view::npos) return true;
  const std::string_view value =
      header.substr(at + 8, header.find_first_of(" \t\n;", at + 8) - (at + 8));
  std::string name;
  for (char c : value) {
    if (c == '-' || c == '_') continue;
    name.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  // "CHARSET" is what a template says before anyone chose one.
  return name == "utf8" || name == "ascii" || name == "usascii" || name == "charset";
}

}  // namespace

std::optional<MessageCatalogue> readMessageCatalogue(std::string_view bytes) {
  Words words(bytes);
  if (!words.readMagic()) return std::nullopt;
  uint32_t header[kHeaderWords];
  for (std::size_t i = 0; i < kHeaderWords; ++i) {
    const auto word = words.at(i * 4);
    if (!word) return std::nullopt;
    header[i] = *word;
  }
  const uint32_t revision = header[1], count = header[2];
  const uint32_t originals = header[3], translations = header[4];
  if (revision >> 16 > 1) return std::nullopt;
  // Both tables must fit before anything is kept, so a count that promises more than the file
  // holds costs nothing.
  for (const uint32_t table : {originals, translations}) {
    if (uint64_t{table} + uint64_t{count} * 8 > words.size()) return std::nullopt;
  }
  MessageCatalogue out;
  for (uint32_t i = 0; i < count; ++i) {
    const auto original = words.string(originals, i);
    const auto translation = words.string(translations, i);
    if (!original || !translation) return std::nullopt;
    const std::string_view key = original->substr(0, original->find('\0'));
    if (key.empty()) {
      out.header = std::string(*translation);
      continue;
    }
    if (translation->empty() ||
        !simdjson::validate_utf8(translation->data(), translation->size())) {
      continue;
    }
    out.messages.try_emplace(std::string(key), splitAtNul(*translation));
  }
  if (!namesUTF8(out.header)) return std::nullopt;
  return out;
}

}  // namespace orvane::views
