/*
 * Takes snapshots of the watched folders and turns two of them into a change set. `scanStore`
 * makes one scan per folder, and `changesBetween` pairs scans by position, so both must come from
 * the same list in the same order. `touchedByEntry` serves both steps: it decides which entries
 * are worth recording and which place a difference belongs to.
 */
#include "live/store_scan.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace orvane::live {
namespace {

// A folder's size and times move with every entry made or removed in it; what is read through
// a folder shows in its own entries, so a folder is told by what it is and its permissions.
FileIdentity identityOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return {st.st_dev, st.st_ino, st.st_mode, 0, {}, {}};
  return {st.st_dev, st.st_ino, st.st_mode, st.st_size, st.st_mtim, st.st_ctim};
}

bool sameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

FolderScan scanFolder(const std::vector<WatchedFolder>& folders, std::size_t index) {
  FolderScan scan;
  const int fd = ::open(folders[index].path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A missing folder, one that cannot be opened and a path that is not a folder all give the same
  // empty scan.
  if (fd < 0) return scan;
  struct stat st;
  if (::fstat(fd, &st) == 0) scan.itself = identityOf(st);
  DIR* dir = ::fdopendir(fd);
  // On success the stream owns `fd` and `closedir` closes it; only on failure is it still ours to
  // close.
  if (dir == nullptr) {
    ::close(fd);
    return scan;
  }
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!folders[index].readsEveryEntry && touchedByEntry(folders, index, name).empty()) continue;
    // Made before the entry is looked up, so a dangling link, for example, is recorded as a name
    // without an identity instead of seeming absent.
    std::optional<FileIdentity>& entry = scan.entries[std::string(name)];
    if (::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0) entry = identityOf(st);
  }
  ::closedir(dir);
  return scan;
}

}  // namespace

bool operator==(const FileIdentity& a, const FileIdentity& b) {
  // The change time also shows a write of equal size whose modification time was set back.
  return a.device == b.device && a.inode == b.inode && a.mode == b.mode && a.size == b.size &&
         sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

StoreScan scanStore(const std::vector<WatchedFolder>& folders) {
  StoreScan scan;
  for (std::size_t i = 0; i < folders.size(); ++i) scan.push_back(scanFolder(folders, i));
  return scan;
}

ChangeSet changesBetween(const std::vector<WatchedFolder>& folders, const StoreScan& before,
                         const StoreScan& after) {
  ChangeSet changes;
  for (std::size_t i = 0; i < folders.size() && i < before.size() && i < after.size(); ++i) {
    const FolderScan &was = before[i], &is = after[i];
    if (was.itself != is.itself) changes.note(folders[i].place, std::nullopt);
    std::map<std::string, bool> names;  // changed, and whether made, removed or renamed
    for (const auto& [name, identity] : was.entries) {
      const auto now = is.entries.find(name);
      if (now == is.entries.end()) {
        names[name] = true;
      } else if (now->second != identity) {
        // A new device or inode means another file took the name, as a rename over it does: inode
        // 7 becoming 9 counts as relinked, while inode 7 growing from 10 to 20 bytes counts as
        // written. An identity gained or lost counts as relinked too.
        names[name] = !now->second || !identity || now->second->device != identity->device ||
                      now->second->inode != identity->inode;
      }
    }
    for (const auto& [name, identity] : is.entries) {
      // Names in both scans were compared above; only new ones are left to add.
      if (!was.entries.contains(name)) names[name] = true;
    }
    for (const auto& [name, relinked] : names) {
      // A name may stand for a watched folder, which is then noted as the folder itself.
      for (const Touched& t : touchedByEntry(folders, i, name)) {
        changes.note(t.place, t.name, relinked);
      }
    }
  }
  return changes;
}

}  // namespace orvane::live
