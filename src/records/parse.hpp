#pragma once
// Parses JSON text and decodes it in one step. A parser is reused across calls on one thread;
// each caller keeps its own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/codec.hpp"
#include "records/decode_error.hpp"
#include "records/json_array_stream.hpp"

namespace orvane::records {

// Fills `why` for a text that the parser refused with `error`.
void refusedText(std::string_view text, simdjson::error_code error, DecodeError& why);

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
  // The same, saying in `why` why the text is refused: where it stops being JSON, or what in the
  // value does not decode (see decodeValue).
  template <class T>
  std::optional<T> decode(const std::string& text, const CodingOptions& o, DecodeError& why) {
    JsonValue root;
    if (const auto error = parser_.parse(text).get(root)) {
      refusedText(text, error, why);
      return std::nullopt;
    }
    return decodeValue<T>(root, o, why);
  }
  // As decode, into `out` (see decodeValueInto): a record read again and again keeps its storage.
  template <class T>
  bool decodeInto(const std::string& text, const CodingOptions& o, T& out) {
    JsonValue root;
    return !parser_.parse(text).get(root) && decodeValueInto(root, o, out);
  }

 private:
  simdjson::dom::parser parser_;
};

// Parses a JSON array held whole one element at a time (see JsonArrayStream): what is held is
// one element's parse, not the whole array's.
class JsonArrayReader {
 public:
  // Calls `visit(JsonValue)` for each element in order; `visit` returns false to stop. True when
  // `text` is exactly one JSON array and every visit returned true. On false, the elements
  // already visited belong to a text that is not one valid array.
  template <class Visit>
  bool forEachElement(const std::string& text, Visit&& visit) {
    stream_.reset();
    // Spare capacity after the text lets elements be parsed where they lie.
    const bool padded = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
    return stream_.feed(text, padded, visit) && stream_.finish();
  }

 private:
  JsonArrayStream stream_;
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
