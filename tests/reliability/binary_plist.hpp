#pragma once
// Binary property lists built object by object, so that a test can give them shapes no writer
// makes: containers nested arbitrarily deep, or sharing their elements. Objects are numbered in
// the order they are added; references are 4 bytes wide.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::testing {

class BinaryPlist {
 public:
  using Ref = uint32_t;

  Ref data(std::string_view bytes) { return add(marker(0x4, bytes.size()) + std::string(bytes)); }
  Ref ascii(std::string_view text) { return add(marker(0x5, text.size()) + std::string(text)); }
  Ref array(const std::vector<Ref>& elements) {
    return add(marker(0xA, elements.size()) + refs(elements));
  }
  Ref dict(const std::vector<Ref>& keys, const std::vector<Ref>& values) {
    return add(marker(0xD, keys.size()) + refs(keys) + refs(values));
  }
  // Reserves a number for an object whose references are only known later.
  Ref reserve() { return add(""); }
  void setArray(Ref at, const std::vector<Ref>& elements) {
    objects_[at] = marker(0xA, elements.size()) + refs(elements);
  }

  // The file, with `top` as its top object.
  std::string bytes(Ref top) const {
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const auto& o : objects_) {
      offsets.push_back(out.size());
      out += o;
    }
    const uint64_t table = out.size();
    for (uint64_t offset : offsets) out += bigEndian(offset, 8);
    out += std::string(6, '\0');
    out += '\x08';  // offset width
    out += '\x04';  // reference width
    out += bigEndian(objects_.size(), 8) + bigEndian(top, 8) + bigEndian(table, 8);
    return out;
  }

 private:
  Ref add(std::string object) {
    objects_.push_back(std::move(object));
    return static_cast<Ref>(objects_.size() - 1);
  }
  static std::string bigEndian(uint64_t v, int width) {
    std::string s(static_cast<std::size_t>(width), '\0');
    for (int i = width - 1; i >= 0; --i, v >>= 8)
      s[static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
    return s;
  }
  static std::string marker(unsigned type, std::size_t length) {
    if (length < 15) return std::string(1, static_cast<char>(type << 4 | length));
    return std::string(1, static_cast<char>(type << 4 | 0xF)) + "\x13" + bigEndian(length, 8);
  }
  static std::string refs(const std::vector<Ref>& list) {
    std::string s;
    for (Ref r : list) s += bigEndian(r, 4);
    return s;
  }
  std::vector<std::string> objects_;
};

}  // namespace orvane::testing
