#pragma once
// The folders of the store that the widgets read, where they lie for one app group, and what
// an entry of each is to the widgets: another of these folders, an entry that is read, or
// nothing that any widget reads.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "live/store_change.hpp"
#include "store/app_group.hpp"

namespace orvane::live {

struct WatchedFolder {
  StorePlace place;
  std::filesystem::path path;  // absolute; may not exist
  // Which of its entries are read: every one, or only the one named (the suite, the standard
  // preferences file), or none (the folders on the way, whose entries that matter are other
  // watched folders).
  bool readsEveryEntry = false;
  std::optional<std::string> readsOnly;
  // Of every entry, only those named *.json are read (a record folder): the others, such as the
  // temporary file a record is written to before it is renamed into place, change nothing.
  bool recordsOnly = false;
};

// The root, the container and its folders (when the group's id can name a container), and the
// standard preferences file's folder.
std::vector<WatchedFolder> watchedFolders(const store::AppGroup& group);

// What a change to the entry `name` of folder `index` touches: the watched folder that the entry
// is (noted as the folder itself), or the entry of a folder that reads it, or nothing.
struct Touched {
  StorePlace place;
  std::optional<std::string> name;  // none: the folder itself
};
std::vector<Touched> touchedByEntry(const std::vector<WatchedFolder>& folders, std::size_t index,
                                    std::string_view name);

}  // namespace orvane::live
