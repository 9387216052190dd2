#pragma once
// The property every record fuzz target checks: text that decodes as a T encodes to JSON that
// decodes again, to the same value (fuzz/same_value.hpp), and that second decoding encodes to
// exactly the same text; decoding with a reason gives the same verdict. The input is read the way
// the store hands files to the decoder: in a buffer with spare capacity after its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/property_check.hpp"
#include "fuzz/same_value.hpp"
#include "records/parse.hpp"
#include "store/files.hpp"

namespace orvane::fuzzing {

// The input as the store gives file contents: exact size, spare capacity for the parser.
inline std::string storeBuffer(const uint8_t* data, std::size_t size) {
  std::string text;
  text.reserve(size + store::kReadSlack);
  text.assign(reinterpret_cast<const char*>(data), size);
  return text;
}

template <class T>
void checkRoundTrip(const uint8_t* data, std::size_t size, const records::CodingOptions& options) {
  records::JsonReader reader;
  const std::string text = storeBuffer(data, size);
  const auto decoded = reader.decode<T>(text, options);
  // Asking why changes no verdict, and a text refused as not JSON is given a place.
  records::DecodeError why;
  const auto explained = reader.decode<T>(text, options, why);
  if (explained.has_value() != decoded.has_value()) {
    fail("decoding with a reason gives another verdict", text.substr(0, 200));
  }
  if (!decoded && why.problem == records::DecodeProblem::notJSON && why.line == 0) {
    fail("a text that is not JSON is given no line", text.substr(0, 200));
  }
  if (!decoded) return;
  const std::string encoded = records::encodeJSON(*decoded, options);
  const auto again = reader.decode<T>(encoded, options);
  if (!again) fail("the encoding of a decoded value does not decode", encoded);
  if (!sameValue(*again, *decoded))
    fail("the encoding of a decoded value decodes to another", encoded);
  const std::string reencoded = records::encodeJSON(*again, options);
  if (reencoded != encoded)
    fail("decoding and encoding again changes the text", encoded + "\n" + reencoded);
}

}  // namespace orvane::fuzzing
