#pragma once
// One preferences value read piece by piece, so that a large value never sits in memory whole.
// In a binary suite the value is located without reading any value's bytes and is then read from
// the file in pieces of kDefaultsPieceBytes; in an XML suite (which must be parsed whole) the
// value is held in memory and handed out as one piece.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/app_group.hpp"
#include "store/binary_property_list.hpp"
#include "store/files.hpp"

namespace orvane::store {

// The most a piece read from a binary suite holds. Every piece is followed by at least
// kReadSlack readable bytes.
inline constexpr std::size_t kDefaultsPieceBytes = std::size_t{256} << 10;

class DefaultsData {
 public:
  class Source;  // where the bytes come from: an open file's range, or bytes held in memory
  explicit DefaultsData(std::shared_ptr<const Source> source);

  // The value's length in bytes.
  std::uint64_t size() const;

  // Calls `visit` with consecutive pieces of the value, first to last; their concatenation is the
  // whole value (an empty value is one empty piece). Stops when `visit` returns false. True when
  // every byte was handed out and every visit returned true; false when `visit` stopped it or the
  // file could not be read to the end (it shrank, or a read failed). May be called any number of
  // times: each call reads again.
  bool forEachPiece(const std::function<bool(std::string_view piece)>& visit) const;

 private:
  std::shared_ptr<const Source> source_;
};

// The key's value when it is a property-list data value of the group's preferences file
// (preferencesFile); none for a missing or unreadable file, a file that is not a property list
// with a dictionary at the top, a missing key, or a value of any other type: the same verdicts
// as the property-list parser's (dataValueInPropertyList) on the file's bytes.
std::optional<DefaultsData> openDefaultsData(const AppGroup& group, std::string_view key);

// What openDefaultsData finds under a key, and why it finds no value when it finds none.
struct DefaultsLookup {
  FileProblem fileProblem = FileProblem::none;  // why the file could not be read, if it could not
  int openError = 0;                            // errno, when it could not be opened
  ValueFound found = ValueFound::notAPropertyList;  // in a file that was read
  std::string valueType;                            // otherValue: "string", "integer", ...
  std::optional<DefaultsData> data;                 // dataValue: the value
};
DefaultsLookup lookUpDefaultsData(const AppGroup& group, std::string_view key);

}  // namespace orvane::store
