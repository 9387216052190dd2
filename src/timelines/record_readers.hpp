#pragma once
// The shared read operations that join the store's bytes to the records' decoding: a JSON array
// under a preferences key, and one record per json file of a container directory.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/parse.hpp"
#include "store/store.hpp"

namespace orvane::timelines {

// Visits every element of the JSON array under `key`, in stored order, as a decoded T. Returns
// false for a missing key, a value that is not data, text that is not a JSON array, or an element
// that is not a valid T: one bad element voids the whole list, so on false the caller must drop
// whatever it gathered from the elements it was shown.
template <class T, class Visit>
bool forEachDefaultsRecord(const store::AppGroup& group, std::string_view key, Visit&& visit) {
  auto bytes = store::readDefaultsData(group, key);
  if (!bytes) return false;
  // Element by element: memory holds one element's parse however long the list is.
  records::JsonArrayReader reader;
  const records::CodingOptions options{};
  return reader.forEachElement(*bytes, [&](records::JsonValue element) {
    auto record = records::decodeValue<T>(element, options);
    if (!record) return false;
    visit(std::move(*record));
    return true;
  });
}

// The list of records under a preferences key; empty on any failure.
template <class T>
std::vector<T> readDefaultsArray(const store::AppGroup& group, std::string_view key) {
  std::vector<T> out;
  if (!forEachDefaultsRecord<T>(group, key, [&](T&& r) { out.push_back(std::move(r)); })) {
    out.clear();
  }
  return out;
}

// Streams the valid records of `<container>/<directory>/*.json` in listing order, with the
// position of each among the valid ones; files that cannot be read or decoded are skipped.
template <class T, class Visit>
void forEachJSONRecord(const store::AppGroup& group, std::string_view directory,
                       const records::CodingOptions& options, Visit&& visit) {
  auto container = store::sharedContainerURL(group);
  if (!container) return;
  records::JsonReader reader;
  std::size_t index = 0;
  store::forEachJSONFile(*container / directory, [&](std::string_view, const std::string& bytes) {
    if (auto record = reader.decode<T>(bytes, options)) visit(std::move(*record), index++);
  });
}

// All valid records of a container directory, in listing order.
template <class T>
std::vector<T> readJSONRecords(const store::AppGroup& group, std::string_view directory,
                               const records::CodingOptions& options) {
  std::vector<T> out;
  forEachJSONRecord<T>(group, directory, options,
                       [&](T&& r, std::size_t) { out.push_back(std::move(r)); });
  return out;
}

inline constexpr records::CodingOptions kRecordDirectoryDates{records::DateStrategy::iso8601};

}  // namespace orvane::timelines
