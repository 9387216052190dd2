#pragma once
// The property the preferences list targets check on top of the round trip: the way the
// providers read a list under a preferences key (records::JsonArrayReader, one element parsed at
// a time, each decoded as a T) gives exactly the list that parsing and decoding the whole text at
// once gives, or fails exactly when that fails, whether the text has spare capacity after it (as
// the store's buffers have) or none (so the last element must be copied).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/property_check.hpp"
#include "fuzz/record_round_trip.hpp"
#include "records/parse.hpp"

namespace orvane::fuzzing {

template <class T>
std::optional<std::vector<T>> elementByElement(const std::string& text) {
  records::JsonArrayReader reader;
  std::vector<T> out;
  const bool ok = reader.forEachElement(text, [&](records::JsonValue element) {
    auto record = records::decodeValue<T>(element, {});
    if (!record) return false;
    out.push_back(std::move(*record));
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

template <class T>
void checkPreferencesList(const uint8_t* data, std::size_t size) {
  checkRoundTrip<std::vector<T>>(data, size, {});
  const std::string exact(reinterpret_cast<const char*>(data), size);
  records::JsonReader whole;
  const auto expected = whole.decode<std::vector<T>>(exact, {});
  const auto text = [&](const std::optional<std::vector<T>>& list) {
    return list ? records::encodeJSON(*list) : std::string("(no list)");
  };
  for (const std::string& input :
       {storeBuffer(data, size), std::string(exact.begin(), exact.end())}) {
    const auto got = elementByElement<T>(input);
    if (got.has_value() != expected.has_value() || (got && text(got) != text(expected))) {
      fail("element by element is not the whole parse",
           exact + "\nwhole: " + text(expected) + "\nelements: " + text(got));
    }
  }
}

}  // namespace orvane::fuzzing
