#pragma once
// Looking for changes without inotify: what the watched folders hold (names and file
// identities: device, inode, size, modification and change times), taken now and compared with
// what they held before.
#include <sys/types.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "live/store_change.hpp"
#include "live/store_places.hpp"

namespace orvane::live {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;  // type and permissions
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  friend bool operator==(const FileIdentity& a, const FileIdentity& b);
};

struct FolderScan {
  std::optional<FileIdentity> itself;                          // none: missing or not a folder
  std::map<std::string, std::optional<FileIdentity>> entries;  // the entries that are read
};

using StoreScan = std::vector<FolderScan>;  // one per watched folder, in their order

// Symbolic links are followed, as the store follows them when it reads.
StoreScan scanStore(const std::vector<WatchedFolder>& folders);

// What differs between two scans of the same folders.
ChangeSet changesBetween(const std::vector<WatchedFolder>& folders, const StoreScan& before,
                         const StoreScan& after);

}  // namespace orvane::live
