/*
 * Builds a store in a temporary directory and fills it with plain files and libplist property
 * lists. Construction leaves the group's container unmade, so a test can cover that case;
 * makeContainer or a write below the container creates it. Destruction removes the whole tree.
 */
#include "support/temp_store.hpp"

#include <plist/plist.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace orvane::testing {

std::string propertyList(const std::map<std::string, PlistValue>& values, PlistFormat format) {
  plist_t dict = plist_new_dict();
  for (const auto& [key, value] : values) {
    // The variant's alternative decides the node type, not the content: the same text can be
    // stored as data or as a string.
    plist_t item = std::holds_alternative<std::string>(value)
                       ? plist_new_data(std::get<std::string>(value).data(),
                                        std::get<std::string>(value).size())
                       : plist_new_string(std::get<PlistString>(value).text.c_str());
    // The dictionary takes ownership of item, so the plist_free below releases it too.
    plist_dict_set_item(dict, key.c_str(), item);
  }
  char* out = nullptr;
  uint32_t length = 0;
  if (format == PlistFormat::binary) {
    plist_to_bin(dict, &out, &length);
  } else {
    plist_to_xml(dict, &out, &length);
  }
  std::string bytes(out, length);
  free(out);
  plist_free(dict);
  return bytes;
}

TempStore::TempStore(std::string appGroupID) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  group_.id = std::move(appGroupID);
  group_.location.root = root_ / "containers";
  group_.location.standardDefaults = root_ / "standard.plist";
  std::filesystem::create_directories(group_.location.root);
  // From here root_ is the "containers" folder, with standard.plist beside it; the destructor
  // therefore removes the parent.
  root_ = group_.location.root;
}

TempStore::~TempStore() {
  std::error_code ec;
  std::filesystem::remove_all(root_.parent_path(), ec);
}

TempStore& TempStore::makeContainer() {
  std::filesystem::create_directories(container());
  return *this;
}

std::filesystem::path TempStore::write(const std::filesystem::path& relative,
                                       std::string_view bytes) {
  const auto path = container() / relative;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned. An existing file is truncated and rewritten.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TempStore& TempStore::writeSuite(const std::map<std::string, PlistValue>& values,
                                 PlistFormat format) {
  write(std::filesystem::path("Library") / "Preferences" / (group_.id + ".plist"),
        propertyList(values, format));
  return *this;
}

TempStore& TempStore::writeStandardDefaults(const std::map<std::string, PlistValue>& values) {
  std::ofstream(group_.location.standardDefaults, std::ios::binary) << propertyList(values);
  return *this;
}

}  // namespace orvane::testing
