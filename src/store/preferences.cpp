/*
 * Locates a group's preferences and extracts the data value under one key, by two routes. Bytes
 * already in memory go through lookUpPropertyList, which parses them into a libplist tree and
 * records why no data was found; dataValueInPropertyList reduces that to bytes or nothing.
 * readDefaultsData instead joins the pieces that openDefaultsData supplies.
 */
#include "store/preferences.hpp"

#include <plist/plist.h>

#include <limits>
#include <memory>

#include "store/defaults_data.hpp"
#include "store/files.hpp"
#include "store/property_list_limits.hpp"

namespace orvane::store {
namespace {
struct PlistFree {
  // Freeing the top node frees the whole tree, so nodes and data pointers taken from it must not
  // outlive the PlistPtr.
  void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;
}  // namespace

std::filesystem::path preferencesFile(const AppGroup& group) {
  if (auto container = sharedContainerURL(group)) {
    return *container / "Library" / "Preferences" / (group.id + ".plist");
  }
  return group.location.standardDefaults;
}

namespace {

// The top dictionary of a property list, or none (not a property list within the parser's
// limits, or not a dictionary at the top).
PlistPtr parseDictionary(const std::string& plistBytes) {
  // The parser takes a 32-bit length, which the cast below would otherwise cut.
  if (plistBytes.empty() || plistBytes.size() > std::numeric_limits<uint32_t>::max()) {
    return nullptr;
  }
  // This must come before the parse, so that input nested too deeply never reaches libplist.
  if (!withinPropertyListParserLimits(plistBytes)) return nullptr;
  plist_t raw = nullptr;
  plist_from_memory(plistBytes.data(), static_cast<uint32_t>(plistBytes.size()), &raw);
  PlistPtr root(raw);
  // A failed parse shows as a null root. As `root` already owns the tree, a top node of another
  // type is freed on return.
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return nullptr;
  return root;
}

// The name of a libplist node type, as the binary reader names the same types.
std::string_view typeName(plist_type type) {
  // The order follows the values of plist_type: PLIST_DICT is 5 and gives "dictionary". Values
  // outside the table give "value".
  static constexpr std::string_view kNames[] = {"boolean",    "integer", "real", "string", "array",
                                                "dictionary", "date",    "data", "string", "uid"};
  const auto index = static_cast<std::size_t>(type);
  return index < std::size(kNames) ? kNames[index] : "value";
}

}  // namespace

PropertyListValue lookUpPropertyList(const std::string& plistBytes, std::string_view key) {
  using Found = PropertyListValue::Found;
  PropertyListValue out;
  const PlistPtr root = parseDictionary(plistBytes);
  if (!root) return out;
  const std::string k(key);
  plist_t value = plist_dict_get_item(root.get(), k.c_str());
  if (!value) {
    out.found = Found::noSuchKey;
    return out;
  }
  if (plist_get_node_type(value) != PLIST_DATA) {
    out.found = Found::otherValue;
    out.valueType = typeName(plist_get_node_type(value));
    return out;
  }
  out.found = Found::dataValue;
  uint64_t length = 0;
  const char* bytes = plist_get_data_ptr(value, &length);
  // Reserving first lets the assignment keep the spare capacity. The bytes are copied because
  // `root` frees the originals on return.
  out.bytes.reserve(length + kReadSlack);
  if (bytes) out.bytes.assign(bytes, length);
  return out;
}

std::optional<std::string> dataValueInPropertyList(const std::string& plistBytes,
                                                   std::string_view key) {
  PropertyListValue value = lookUpPropertyList(plistBytes, key);
  if (value.found != PropertyListValue::Found::dataValue) return std::nullopt;
  return std::move(value.bytes);
}

std::optional<std::string> readDefaultsData(const AppGroup& group, std::string_view key) {
  const auto data = openDefaultsData(group, key);
  if (!data) return std::nullopt;
  std::string out;
  out.reserve(data->size() + kReadSlack);
  // A failure midway discards the pieces gathered so far, so a partial value is not returned.
  if (!data->forEachPiece([&](std::string_view piece) {
        out.append(piece);
        return true;
      })) {
    return std::nullopt;
  }
  return out;
}

}  // namespace orvane::store
