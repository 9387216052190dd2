#pragma once
// A small streaming JSON writer: compact output, strings escaped, numbers in their shortest
// round-trip form. Commas are placed by the writer, so callers only say what comes next.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::records {

class JsonWriter {
 public:
  // Where written text goes as it is made; without one, text() holds all of it.
  using Sink = std::function<void(std::string_view text)>;
  JsonWriter() = default;
  // Hands the text to `sink` whenever about kSinkBytes have gathered, and on flush().
  explicit JsonWriter(Sink sink) : sink_(std::move(sink)) {}
  static constexpr std::size_t kSinkBytes = std::size_t{64} << 10;
  // Hands what has gathered to the sink.
  void flush();

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view k);
  JsonWriter& string(std::string_view s);
  JsonWriter& number(double v);  // non-finite values are written as null
  JsonWriter& integer(int64_t v);
  JsonWriter& boolean(bool v);
  JsonWriter& null();

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void beforeValue();
  std::string out_;
  Sink sink_;
  std::vector<bool> first_;  // one flag per open container: no element written yet
  bool afterKey_ = false;
};

}  // namespace orvane::records
