#include "store/preferences.hpp"

#include <plist/plist.h>

#include <limits>
#include <memory>

#include "store/files.hpp"
#include "store/property_list_limits.hpp"

namespace orvane::store {
namespace {
struct PlistFree {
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

std::optional<std::string> dataValueInPropertyList(const std::string& plistBytes,
                                                   std::string_view key) {
  if (plistBytes.empty() || plistBytes.size() > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  if (!withinPropertyListParserLimits(plistBytes)) return std::nullopt;
  plist_t raw = nullptr;
  plist_from_memory(plistBytes.data(), static_cast<uint32_t>(plistBytes.size()), &raw);
  PlistPtr root(raw);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
  const std::string k(key);
  plist_t value = plist_dict_get_item(root.get(), k.c_str());
  if (!value || plist_get_node_type(value) != PLIST_DATA) return std::nullopt;
  uint64_t length = 0;
  const char* bytes = plist_get_data_ptr(value, &length);
  std::string out;
  out.reserve(length + kReadSlack);
  if (bytes) out.assign(bytes, length);
  return out;
}

std::optional<std::string> readDefaultsData(const AppGroup& group, std::string_view key) {
  auto bytes = readFileData(preferencesFile(group));
  if (!bytes) return std::nullopt;
  return dataValueInPropertyList(*bytes, key);
}

}  // namespace orvane::store
