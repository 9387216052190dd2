#pragma once
// Parses JSON text and decodes it in one step. A parser is reused across calls on one thread;
// each caller keeps its own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/codec.hpp"

namespace orvane::records {

class JsonReader {
 public:
  // The whole text must be one JSON document whose top level decodes as T.
  // Text with trailing slack of simdjson::SIMDJSON_PADDING bytes avoids a copy.
  template <class T>
  std::optional<T> decode(std::string_view text, const CodingOptions& o) {
    JsonValue root;
    if (parser_.parse(text.data(), text.size(), true).get(root)) return std::nullopt;
    return decodeValue<T>(root, o);
  }
  template <class T>
  std::optional<T> decode(const std::string& text, const CodingOptions& o) {
    JsonValue root;
    if (parser_.parse(text).get(root)) return std::nullopt;
    return decodeValue<T>(root, o);
  }

 private:
  simdjson::dom::parser parser_;
};

// Parses a JSON array one element at a time, so that what is held is one element's parse, not
// the whole array's: a scan finds where each element ends (outside strings, at its own depth),
// and each element is parsed on its own. The verdict on the text is the one that parsing the
// whole text at once gives: the text between elements is checked to be exactly what the JSON
// grammar allows there ("[", "]", commas, whitespace), each element is fully parsed and
// validated, and an element may nest one level less deep than the whole document may.
class JsonArrayReader {
 public:
  JsonArrayReader()
      : ready_(parser_.allocate(kInitialCapacity, kMaxElementDepth) == simdjson::SUCCESS) {}

  // Calls `visit(JsonValue)` for each element in order; `visit` returns false to stop. True when
  // `text` is exactly one JSON array and every visit returned true. On false, the elements
  // already visited belong to a text that is not one valid array.
  template <class Visit>
  bool forEachElement(const std::string& text, Visit&& visit) {
    if (!ready_) return false;  // no memory for the parser: as any failure, no list
    const std::string_view t(text);
    std::size_t at = skipSpace(t, 0);
    if (at == t.size() || t[at] != '[') return false;
    at = skipSpace(t, at + 1);
    if (at < t.size() && t[at] == ']') return skipSpace(t, at + 1) == t.size();
    for (;;) {
      const std::size_t end = elementEnd(t, at);
      if (end == std::string_view::npos) return false;
      std::size_t last = end;
      while (last > at && isSpace(t[last - 1])) --last;
      if (last == at) return false;  // nothing between two commas, or before "]"
      // The text after an element is readable up to the buffer's capacity: no copy is needed
      // while that leaves the parser its padding.
      const bool padded = last + simdjson::SIMDJSON_PADDING <= text.capacity();
      JsonValue element;
      if (parser_.parse(t.data() + at, last - at, !padded).get(element)) return false;
      if (!visit(element)) return false;
      if (t[end] == ']') return skipSpace(t, end + 1) == t.size();
      if (t[end] != ',') return false;
      at = skipSpace(t, end + 1);
    }
  }

 private:
  // The whole document may nest simdjson's default depth; the array takes one level of it.
  static constexpr std::size_t kMaxElementDepth = simdjson::DEFAULT_MAX_DEPTH - 1;
  static constexpr std::size_t kInitialCapacity = 4096;

  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static std::size_t skipSpace(std::string_view t, std::size_t at) {
    while (at < t.size() && isSpace(t[at])) ++at;
    return at;
  }
  // From just past an opening quote to just past its closing quote; npos when there is none.
  static std::size_t stringEnd(std::string_view t, std::size_t start) {
    for (std::size_t from = start;;) {
      const std::size_t quote = t.find('"', from);
      if (quote == std::string_view::npos) return quote;
      std::size_t backslashes = 0;
      while (quote - backslashes > start && t[quote - backslashes - 1] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return quote + 1;
      from = quote + 1;
    }
  }
  // From the first character of an element to the "," or "]" that ends it (the first one
  // outside strings and outside the brackets it opens); npos when the text ends first. A "}" or
  // "]" that closes nothing ends it too, and is then refused by the caller or the parser.
  static std::size_t elementEnd(std::string_view t, std::size_t at) {
    std::size_t depth = 0;
    while (at < t.size()) {
      const char c = t[at];
      if (c == '"') {
        at = stringEnd(t, at + 1);
        if (at == std::string_view::npos) return at;
        continue;
      }
      if (c == '[' || c == '{') {
        ++depth;
      } else if (c == ']' || c == '}') {
        if (depth == 0) return at;
        --depth;
      } else if (c == ',' && depth == 0) {
        return at;
      }
      ++at;
    }
    return std::string_view::npos;
  }

  simdjson::dom::parser parser_;
  bool ready_;
};

template <class T>
std::optional<T> decodeJSON(std::string_view text, const CodingOptions& o = {}) {
  JsonReader reader;
  return reader.decode<T>(text, o);
}

template <class T>
std::string encodeJSON(const T& value, const CodingOptions& o = {}) {
  JsonWriter w;
  encodeValue(w, value, o);
  return w.take();
}

}  // namespace orvane::records
