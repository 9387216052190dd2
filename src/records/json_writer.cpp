#include "records/json_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orvane::records {

void JsonWriter::flush() {
  if (!sink_ || out_.empty()) return;
  sink_(out_);
  out_.clear();
}

void JsonWriter::beforeValue() {
  if (sink_ && out_.size() >= kSinkBytes) flush();
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_.push_back(',');
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::beginObject() {
  beforeValue();
  out_.push_back('{');
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_.push_back('}');
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  out_.push_back('[');
  first_.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_.push_back(']');
  first_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
  string(k);
  out_.push_back(':');
  afterKey_ = true;
  return *this;
}

namespace {
// The bytes that a JSON string cannot hold as they are: the quote, the backslash and the controls.
constexpr std::array<bool, 256> kEscaped = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = true;
  table['"'] = table['\\'] = true;
  return table;
}();

// Whether any of the eight bytes of `w` must be escaped: below 0x20, a quote or a backslash.
constexpr bool wordNeedsEscape(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t control = (w - kOnes * 0x20) & ~w & kHigh;  // some byte < 0x20
  const uint64_t q = w ^ (kOnes * '"'), b = w ^ (kOnes * '\\');
  const uint64_t quote = (q - kOnes) & ~q & kHigh, backslash = (b - kOnes) & ~b & kHigh;
  return (control | quote | backslash) != 0;
}

// The first byte in [at, end) that must be escaped, or end.
const char* firstEscaped(const char* at, const char* end) {
  while (end - at >= 8) {
    uint64_t w;
    std::memcpy(&w, at, 8);
    if (wordNeedsEscape(w)) break;
    at += 8;
  }
  while (at != end && !kEscaped[static_cast<unsigned char>(*at)]) ++at;
  return at;
}

}  // namespace

JsonWriter& JsonWriter::string(std::string_view s) {
  beforeValue();
  static constexpr char kHex[] = "0123456789abcdef";
  out_.push_back('"');
  // Characters that need no escape go out in runs, appended whole.
  const char* at = s.data();
  const char* const end = at + s.size();
  while (at != end) {
    const char* clean = firstEscaped(at, end);
    out_.append(at, static_cast<std::size_t>(clean - at));
    if (clean == end) break;
    const auto c = static_cast<unsigned char>(*clean);
    at = clean + 1;
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      default:
        out_ += "\\u00";
        out_.push_back(kHex[c >> 4]);
        out_.push_back(kHex[c & 0xF]);
    }
  }
  out_.push_back('"');
  return *this;
}

JsonWriter& JsonWriter::number(double v) {
  if (!std::isfinite(v)) return null();
  beforeValue();
  if (v == 0) v = 0;  // no "-0"
  char buf[32];
  // The shortest form of a magnitude of 2^63 or more may be an integer literal beyond the 64-bit
  // range, which JSON readers (this project's among them) refuse: write those with an exponent.
  const auto res = std::fabs(v) >= 0x1p63
                       ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific)
                       : std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
  return *this;
}

JsonWriter& JsonWriter::integer(int64_t v) {
  beforeValue();
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, res.ptr);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
  beforeValue();
  out_ += v ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

}  // namespace orvane::records
