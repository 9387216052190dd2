#pragma once
// Parses JSON text and decodes it in one step. A parser is reused across calls on one thread;
// each caller keeps its own.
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
