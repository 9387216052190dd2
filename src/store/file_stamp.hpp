#pragma once
// What tells a file apart from what it was: its inode, and a digest of its device, size, and
// modification and change times. A file written in place keeps its inode and changes its digest;
// a file replaced by rename has another inode.
#include <sys/stat.h>

#include <cstdint>

namespace orvane::store {

struct FileStamp {
  std::uint64_t inode = 0;
  std::uint64_t digest = 0;  // of the device, size, type and both times
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const struct stat& st);

// Whether the file changed so lately (within a second, or seemingly in the future) that another
// change in the same tick of the file system's clock could leave the same stamp: what was read
// of it must be read again at the next change told, whatever the stamp then says.
bool isRecent(const struct stat& st);

}  // namespace orvane::store
