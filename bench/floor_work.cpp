/*
 * Does the bare reading and parsing that requests are compared with, through plain system calls.
 * The directory functions pass a visitor to forEachJSONName, which gives it the open directory's
 * descriptor and a name; readWhole then fills a buffer that the visitor reuses from file to file.
 * Files that cannot be read or parsed add nothing to the result, and no error is reported to the
 * caller.
 */
#include "floor_work.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <plist/plist.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::bench {
namespace {

// The last dot decides and case matters: "a.b.json" passes, while ".json" (dot at 0) and "a.JSON"
// do not.
bool isJSONName(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot != std::string_view::npos && dot != 0 && name.substr(dot + 1) == "json";
}

// Reads a file whole into `buffer`, with room for simdjson's padding after it.
bool readWhole(int directory, const char* name, std::string& buffer) {
  // A relative name is resolved against the descriptor, so no path is joined; AT_FDCWD makes it an
  // ordinary path.
  const int fd = ::openat(directory, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    // Reserving before resizing leaves the padding as spare capacity beyond size(), which the
    // parser may read. Capacity is kept between calls, so only a larger file allocates again.
    buffer.reserve(static_cast<std::size_t>(st.st_size) + simdjson::SIMDJSON_PADDING);
    buffer.resize(static_cast<std::size_t>(st.st_size));
    // One read must deliver the whole size; a short read counts as failure. An empty file succeeds
    // with 0 bytes.
    ok = ::read(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size());
  }
  ::close(fd);
  return ok;
}

// Calls `visit(directory fd, name)` for the entries named *.json, in listing order, until it
// returns false.
template <class Visit>
void forEachJSONName(const char* directory, Visit&& visit) {
  DIR* dir = ::opendir(directory);
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (isJSONName(entry->d_name) && !visit(::dirfd(dir), entry->d_name)) break;
  }
  ::closedir(dir);
}

}  // namespace

std::size_t floorReadDirectory(const char* directory) {
  std::string buffer;
  std::size_t bytes = 0;
  forEachJSONName(directory, [&](int dir, const char* name) {
    if (readWhole(dir, name, buffer)) bytes += buffer.size();
    return true;
  });
  return bytes;
}

std::size_t floorParseDirectory(const char* directory) {
  std::string buffer;
  simdjson::dom::parser parser;
  std::size_t bytes = 0;
  forEachJSONName(directory, [&](int dir, const char* name) {
    // The false tells simdjson not to copy the text, which is allowed only because readWhole left
    // the padding after it.
    if (readWhole(dir, name, buffer) &&
        parser.parse(buffer.data(), buffer.size(), false).error() == simdjson::SUCCESS) {
      bytes += buffer.size();
    }
    return true;
  });
  return bytes;
}

std::size_t floorReadFirstDesign(const char* designs, const char* snapshots) {
  std::string buffer;
  std::size_t bytes = 0;
  forEachJSONName(designs, [&](int dir, const char* name) {
    if (!readWhole(dir, name, buffer)) return false;
    bytes += buffer.size();
    simdjson::dom::parser parser;
    std::string_view id;
    // get returns an error code, so ! means success. The id lies in the parser's own storage, so
    // reusing buffer for the snapshot does not disturb it.
    if (!parser.parse(buffer).at_key("id").get_string().get(id)) {
      const std::string snapshot = std::string(snapshots) + "/" + std::string(id) + ".json";
      if (readWhole(AT_FDCWD, snapshot.c_str(), buffer)) bytes += buffer.size();
    }
    return false;  // only the first one counts
  });
  return bytes;
}

std::size_t floorParsePreferences(const char* plistFile, const char* key) {
  std::string file;
  if (!readWhole(AT_FDCWD, plistFile, file)) return 0;
  plist_t root = nullptr;
  plist_from_memory(file.data(), static_cast<uint32_t>(file.size()), &root);
  plist_t value = root ? plist_dict_get_item(root, key) : nullptr;
  std::size_t elements = 0;
  if (value && plist_get_node_type(value) == PLIST_DATA) {
    uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(value, &length);
    simdjson::dom::parser parser;
    simdjson::dom::array array;
    // The true lets simdjson copy the bytes into a padded buffer, since the property list's data
    // promises no padding.
    if (!parser.parse(bytes, length, true).get_array().get(array)) elements = array.size();
  }
  // Frees the whole tree, including value and the bytes it lent, so the elements must be counted
  // before this.
  plist_free(root);
  return elements;
}

}  // namespace orvane::bench
