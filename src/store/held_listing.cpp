/*
 * Lists a directory's json entries and examines or reads them by name for HeldListing. Names are
 * resolved against the directory's open descriptor, so a listing and the reads that follow it
 * concern the same directory even if its path is replaced meanwhile.
 */
#include "store/held_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/file_batch.hpp"

namespace orvane::store {

void DirectoryChanges::merge(const DirectoryChanges& other) {
  names.insert(other.names.begin(), other.names.end());
  // Merging both sets keeps `relinked` within `names` when it was so on both sides.
  relinked.insert(other.relinked.begin(), other.relinked.end());
  itself = itself || other.itself;
}

namespace held {

DirectoryReader::DirectoryReader(const std::filesystem::path& directory)
    : dir_(::opendir(directory.c_str())) {}

DirectoryReader::~DirectoryReader() {
  if (dir_ != nullptr) ::closedir(static_cast<DIR*>(dir_));
}

int DirectoryReader::fd() const {
  // Needs open() to be true, as next and rewind do.
  return ::dirfd(static_cast<DIR*>(dir_));
}

bool DirectoryReader::next(Listed& entry) {
  while (const dirent* e = ::readdir(static_cast<DIR*>(dir_))) {
    const std::string_view name(e->d_name);
    if (!hasJSONExtension(name)) continue;
    // The same entries as the store's own reads consider (forEachJSONFile).
    if (cannotBeRegularFile(e->d_type)) continue;
    // The name points into readdir's entry, so it must be used or copied before the next call.
    entry.name = name;
    entry.inode = e->d_ino;
    entry.link = e->d_type == DT_LNK;
    // Some file systems give no type, so the entry itself is looked at, without following a link.
    if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      if (::fstatat(fd(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      entry.link = S_ISLNK(st.st_mode);
      if (!entry.link && !S_ISREG(st.st_mode)) continue;
    }
    return true;
  }
  return false;
}

void DirectoryReader::rewind() {
  ::rewinddir(static_cast<DIR*>(dir_));
}

bool readFile(int directory, const std::string& name, std::string& bytes, FileStamp& stamp,
              bool& recent) {
  const int fd = ::openat(directory, name.c_str(), kOpenFlags);
  if (fd < 0) return false;
  struct stat st;
  bool ok = false;
  if (::fstat(fd, &st) == 0) {
    // The stamp is taken before the bytes: a write during the read then leaves an older stamp
    // here, and a later comparison can show the change.
    stamp = stampOf(st);
    recent = isRecent(st);
    ok = readStatedFile(fd, st, bytes) == FileProblem::none;
  }
  ::close(fd);
  return ok;
}

bool lookAt(int directory, const std::string& name, Looked& out) {
  struct stat st;
  // A link must be seen as a link first; one that leads nowhere still counts, with an empty stamp.
  if (::fstatat(directory, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  out.link = S_ISLNK(st.st_mode);
  if (out.link) {
    // What it points at now, when it points at anything.
    out.stamp = ::fstatat(directory, name.c_str(), &st, 0) == 0 ? stampOf(st) : FileStamp{};
    return true;
  }
  if (!S_ISREG(st.st_mode)) return false;
  out.stamp = stampOf(st);
  return true;
}

}  // namespace held
}  // namespace orvane::store
