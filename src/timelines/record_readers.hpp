#pragma once
// The shared read operations that join the store's bytes to the records' decoding: a JSON array
// under a preferences key, and one record per json file of a container directory.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/host_environment.hpp"
#include "records/parse.hpp"
#include "records/record_list.hpp"
#include "store/defaults_data.hpp"
#include "store/held_store.hpp"
#include "store/store.hpp"

namespace orvane::timelines {

// What forEachRecordIn (below) does, with each element handed to `element(JsonValue)`
// undecoded.
template <class Element, class Piece>
bool forEachElementIn(const store::DefaultsData& data, Element&& element, Piece&& piece) {
  static_assert(store::kReadSlack >= simdjson::SIMDJSON_PADDING);
  records::JsonArrayStream stream;
  std::size_t index = 0;
  const bool read = data.forEachPiece([&](std::string_view text) {
    return piece(text, index++) && stream.feed(text, /*padded=*/true, element);
  });
  return read && stream.finish();
}

// Visits every element of a preferences value that holds a JSON array, in stored order, as a
// decoded T; `visit(T&&)` returns false to stop. Returns false for text that is not a JSON array,
// an element that is not a valid T, a value that could not be read to its end, or a stop: one bad
// element voids the whole list, so on false the caller must drop whatever it gathered from the
// elements it was shown. Element by element, piece by piece: memory holds one element's parse
// however long the list is. `piece(text, index)` sees each piece before its elements are parsed
// and may stop the walk by returning false.
template <class T, class Visit, class Piece>
bool forEachRecordIn(const store::DefaultsData& data, Visit&& visit, Piece&& piece) {
  const records::CodingOptions options{};
  return forEachElementIn(
      data,
      [&](records::JsonValue value) {
        auto record = records::decodeValue<T>(value, options);
        return record && visit(std::move(*record));
      },
      piece);
}

// How many records the value holds when every element is a valid T (read as forEachRecordIn
// reads it); none otherwise, with `why` saying which element is the first bad one and why, or
// where the text stops being one JSON array.
template <class T>
std::optional<std::size_t> countRecordsIn(const store::DefaultsData& data,
                                          records::DecodeError& why) {
  std::size_t count = 0;
  bool badElement = false;
  const bool valid = forEachElementIn(
      data,
      [&](records::JsonValue value) {
        if (records::decodeValue<T>(value, {}, why)) {
          ++count;
          return true;
        }
        why.path.insert(why.path.begin(), count);
        badElement = true;
        return false;
      },
      [](std::string_view, std::size_t) { return true; });
  if (valid) return count;
  if (badElement) return std::nullopt;
  // The text is no JSON array: read whole, it says where.
  std::string text;
  text.reserve(data.size() + store::kReadSlack);
  const bool whole = data.forEachPiece([&](std::string_view piece) {
    text.append(piece);
    return true;
  });
  records::JsonReader reader;
  if (!whole || reader.decode<std::vector<T>>(text, {}, why)) {
    why = records::DecodeError{};
    why.detail = "the value could not be read to its end";
  }
  return std::nullopt;
}

// Visits every element of the JSON array under `key`, as forEachRecordIn does; `visit(T&&)`
// returns nothing. False also for a missing key or a value that is not data.
template <class T, class Visit>
bool forEachDefaultsRecord(const store::AppGroup& group, std::string_view key, Visit&& visit) {
  const auto data = store::openDefaultsData(group, key);
  return data && forEachRecordIn<T>(
                     *data,
                     [&](T&& record) {
                       visit(std::move(record));
                       return true;
                     },
                     [](std::string_view, std::size_t) { return true; });
}

// A stored list of at most this many bytes is held in memory whole.
inline constexpr std::uint64_t kHeldListBytes = std::uint64_t{1} << 20;

// The list of records under a preferences key; empty on any failure. A list of at most
// `heldBytes` of text is held whole; of a longer one the first `held` records are held, and the
// rest are read again from the preferences each time the list is walked. Such a walk hands out
// only records of the bytes that were checked here: should the suite have been rewritten in place
// meanwhile, it stops before the first piece of the value that reads differently.
template <class T>
records::RecordList<T> readDefaultsArray(const store::AppGroup& group, std::string_view key,
                                         std::size_t held,
                                         std::uint64_t heldBytes = kHeldListBytes) {
  auto data = store::openDefaultsData(group, key);
  if (!data) return {};
  const bool whole = data->size() <= heldBytes;
  std::vector<T> head;
  std::size_t size = 0;
  std::vector<std::size_t> digests;
  const auto digest = [](std::string_view text) { return std::hash<std::string_view>{}(text); };
  const bool ok = forEachRecordIn<T>(
      *data,
      [&](T&& record) {
        if (whole || head.size() < held) head.push_back(std::move(record));
        ++size;
        return true;
      },
      [&](std::string_view text, std::size_t) {
        if (!whole) digests.push_back(digest(text));
        return true;
      });
  if (!ok) return {};
  if (size == head.size()) return records::RecordList<T>(std::move(head));
  return records::RecordList<T>(
      std::move(head), size,
      [stored = std::move(*data), digests = std::move(digests),
       digest](const std::function<bool(T &&)>& visit) {
        return forEachRecordIn<T>(stored, visit, [&](std::string_view text, std::size_t index) {
          return index < digests.size() && digests[index] == digest(text);
        });
      });
}

// What `make()` gives from the preferences the group reads (the suite, or the standard
// preferences without a container): when the host holds the store, made once for each version
// of that file, else made every time.
template <class T, class Make>
T fromPreferences(const catalogue::HostEnvironment& env, Make&& make) {
  if (env.held == nullptr) return make();
  return env.held->fromFile<T>(store::preferencesFile(env.appGroup), make);
}

// Streams the valid records of `<container>/<directory>/*.json` in listing order, with the
// position of each among the valid ones; files that cannot be read or decoded are skipped.
template <class T, class Visit>
void forEachJSONRecord(const store::AppGroup& group, std::string_view directory,
                       const records::CodingOptions& options, Visit&& visit) {
  auto container = store::sharedContainerURL(group);
  if (!container) return;
  records::JsonReader reader;
  // One record decoded into again and again: its strings keep their storage from file to file,
  // unless `visit` takes them.
  T record{};
  std::size_t index = 0;
  store::forEachJSONFile(*container / directory, [&](std::string_view, const std::string& bytes) {
    if (reader.decodeInto(bytes, options, record)) visit(std::move(record), index++);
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
