#pragma once
// Parses a JSON array one element at a time from text that arrives in pieces, so that what is
// held is one element's text and parse, not the whole array's. A scan finds where each element
// ends (outside strings, at its own depth), and each element is parsed on its own. The verdict on
// the text is the one that parsing the whole text at once gives: the text between elements is
// checked to be exactly what the JSON grammar allows there ("[", "]", commas, whitespace), each
// element is fully parsed and validated, and an element may nest one level less deep than the
// whole document may.
#include <simdjson.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "records/codec.hpp"

namespace orvane::records {

class JsonArrayStream {
 public:
  JsonArrayStream()
      : ready_(parser_.allocate(kInitialCapacity, kMaxElementDepth) == simdjson::SUCCESS) {}

  // Starts over, for a new text.
  void reset() {
    phase_ = Phase::beforeArray;
    carry_.clear();
  }

  // Takes the next piece of the text and calls `visit(JsonValue)` for each element that ends in
  // it; `visit` returns false to stop. `padded`: at least simdjson::SIMDJSON_PADDING bytes after
  // the piece may be read. False once the text cannot be one valid array, or a visit returned
  // false; the elements already visited then belong to a text that is not one valid array.
  template <class Visit>
  bool feed(std::string_view piece, bool padded, Visit&& visit) {
    if (!ready_ || phase_ == Phase::failed) return false;  // no memory for the parser: no list
    const char* const data = piece.data();
    const std::size_t n = piece.size();
    std::size_t i = 0;
    while (i < n) {
      switch (phase_) {
        case Phase::beforeArray:
          i = skipSpace(piece, i);
          if (i == n) break;
          if (data[i] != '[') return fail();
          phase_ = Phase::firstElement;
          ++i;
          break;
        case Phase::firstElement:
        case Phase::nextElement: {
          i = skipSpace(piece, i);
          if (i == n) break;
          const char c = data[i];
          if (c == ']' && phase_ == Phase::firstElement) {
            phase_ = Phase::done;
            ++i;
            break;
          }
          if (c == ']' || c == ',' || c == '}') return fail();  // nothing where an element goes
          phase_ = Phase::inElement;
          depth_ = 0;
          inString_ = false;
          escaped_ = false;
          start_ = i;
          break;
        }
        case Phase::inElement: {
          const std::size_t end = scanElement(piece, i);
          if (end == n) {  // the element goes on in the next piece
            carry_.append(data + start_, n - start_);
            start_ = 0;
            i = n;
            break;
          }
          if (!parseElement(piece, end, padded, visit)) return fail();
          const char c = data[end];
          i = end + 1;
          if (c == ']') {
            phase_ = Phase::done;
          } else if (c == ',') {
            phase_ = Phase::nextElement;
          } else {
            return fail();  // a "}" that closes nothing
          }
          break;
        }
        case Phase::done:
          i = skipSpace(piece, i);
          if (i != n) return fail();
          break;
        case Phase::failed:
          return false;
      }
    }
    return true;
  }

  // True when the text fed so far is exactly one JSON array (and nothing failed).
  bool finish() const { return ready_ && phase_ == Phase::done; }

 private:
  enum class Phase { beforeArray, firstElement, nextElement, inElement, done, failed };

  // The whole document may nest simdjson's default depth; the array takes one level of it.
  static constexpr std::size_t kMaxElementDepth = simdjson::DEFAULT_MAX_DEPTH - 1;
  static constexpr std::size_t kInitialCapacity = 4096;

  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static std::size_t skipSpace(std::string_view t, std::size_t at) {
    while (at < t.size() && isSpace(t[at])) ++at;
    return at;
  }

  // The characters that matter outside strings, and inside them.
  static constexpr std::array<bool, 256> kStructural = [] {
    std::array<bool, 256> table{};
    for (char c : std::string_view("\"[]{},")) table[static_cast<unsigned char>(c)] = true;
    return table;
  }();
  // Whether any of the eight bytes of `w` is a quote or a backslash.
  static constexpr bool quoteOrBackslash(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const uint64_t q = w ^ (kOnes * '"'), b = w ^ (kOnes * '\\');
    return (((q - kOnes) & ~q) | ((b - kOnes) & ~b)) & kHigh;
  }

  // Scans from `at` to the "," or "]" that ends the current element (the first one outside
  // strings and outside the brackets it opens; a "}" or "]" that closes nothing ends it too, and
  // is then refused), keeping where the scan is between pieces. Returns its position, or the
  // piece's size when the piece ends first.
  std::size_t scanElement(std::string_view t, std::size_t at) {
    const char* const data = t.data();
    const std::size_t n = t.size();
    while (at < n) {
      if (inString_) {
        if (escaped_) {
          escaped_ = false;
          ++at;
          continue;
        }
        while (n - at >= 8) {
          uint64_t w;
          std::memcpy(&w, data + at, 8);
          if (quoteOrBackslash(w)) break;
          at += 8;
        }
        while (at < n && data[at] != '"' && data[at] != '\\') ++at;
        if (at == n) break;
        if (data[at] == '\\') {
          escaped_ = true;
        } else {
          inString_ = false;
        }
        ++at;
        continue;
      }
      const char c = data[at];
      if (!kStructural[static_cast<unsigned char>(c)]) {
        ++at;
        continue;
      }
      if (c == '"') {
        inString_ = true;
      } else if (c == '[' || c == '{') {
        ++depth_;
      } else if (c == ']' || c == '}') {
        if (depth_ == 0) return at;
        --depth_;
      } else if (depth_ == 0) {  // ","
        return at;
      }
      ++at;
    }
    return n;
  }

  // Parses the element that ends (before its trailing whitespace) at `end` of `piece` and visits
  // it: in place when it lies wholly in this piece, else from the text carried over.
  template <class Visit>
  bool parseElement(std::string_view piece, std::size_t end, bool padded, Visit&& visit) {
    JsonValue element;
    if (carry_.empty()) {
      std::size_t last = end;
      while (last > start_ && isSpace(piece[last - 1])) --last;
      // The text after the element lies in the same piece, up to its end and the padding after.
      if (parser_.parse(piece.data() + start_, last - start_, !padded).get(element)) return false;
    } else {
      carry_.append(piece.data(), end);
      std::size_t last = carry_.size();
      while (last > 0 && isSpace(carry_[last - 1])) --last;
      carry_.resize(last);
      const bool failed = parser_.parse(carry_).get(element) != simdjson::SUCCESS;
      carry_.clear();
      if (failed) return false;
    }
    return visit(element);
  }

  bool fail() {
    phase_ = Phase::failed;
    carry_.clear();
    return false;
  }

  simdjson::dom::parser parser_;
  bool ready_;
  Phase phase_ = Phase::beforeArray;
  std::size_t depth_ = 0;
  bool inString_ = false;
  bool escaped_ = false;
  std::size_t start_ = 0;  // where the current element starts in the current piece
  std::string carry_;      // the current element's text from earlier pieces
};

}  // namespace orvane::records
