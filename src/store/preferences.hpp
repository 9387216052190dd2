#pragma once
// The app group's preferences suite: a property list (XML or binary) with a dictionary at the top,
// `<root>/<id>/Library/Preferences/<id>.plist`. When the group has no container the suite cannot
// be opened and the standard preferences file is read instead.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/app_group.hpp"
#include "store/binary_property_list.hpp"

namespace orvane::store {

// The file that holds the preferences to read for this group: the suite, or the standard file.
std::filesystem::path preferencesFile(const AppGroup& group);

// The bytes of the key's value when it is a property-list data value, read whole (see
// openDefaultsData, which reads it in pieces); none for a missing file, a file that is not a
// property list with a dictionary at the top, a missing key, or a value of any other type. The
// bytes keep kReadSlack bytes of spare capacity.
std::optional<std::string> readDefaultsData(const AppGroup& group, std::string_view key);

// The same lookup in the bytes of one property-list file.
std::optional<std::string> dataValueInPropertyList(const std::string& plistBytes,
                                                   std::string_view key);

// What the bytes of a property-list file hold under a key, for telling people why a value reads
// as absent: dataValueInPropertyList gives the bytes exactly when `found` is dataValue.
struct PropertyListValue {
  using Found = ValueFound;
  Found found = Found::notAPropertyList;
  std::string valueType;  // otherValue: "string", "integer", "dictionary", ...
  std::string bytes;      // dataValue: the value, with kReadSlack bytes of spare capacity
};
PropertyListValue lookUpPropertyList(const std::string& plistBytes, std::string_view key);

}  // namespace orvane::store
