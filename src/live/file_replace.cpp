/*
 * Swaps a file's contents in one step and clears away temporaries that interrupted swaps left
 * behind. replaceFile opens the parent folder and passes its descriptor to replaceFileAt, which
 * fills a temporary there and renames it over the target; as both names are resolved against that
 * one descriptor, they stay in the same folder even if its path changes meanwhile. prefixOf,
 * kLetters and kSuffix shape the name for both its maker and the clean-up that recognises it.
 */
#include "live/file_replace.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace orvane::live {
namespace {

constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffix = 6;

std::string prefixOf(const std::string& name) {
  std::string prefix = ".";  // appended: GCC 12 warns wrongly of `"." + std::string` once inlined
  prefix += name;
  prefix += '.';
  return prefix;
}

// A new temporary file beside `name`, open for writing; -1 with errno set when none can be made.
int openTemporary(int folder, const std::string& name, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kSuffix];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    temporary = prefixOf(name);
    for (unsigned char r : random) temporary += kLetters[r % kLetters.size()];
    const int fd = ::openat(folder, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a taken name is worth another draw; success or any other error ends the loop at once.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The exact length keeps other files' temporaries out: for `a` the prefix is `.a.` and the length
// 9, so `.a.b.Xy12Zq`, which belongs to `a.b`, starts alike but is 11 long.
bool isTemporaryOf(std::string_view entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kSuffix || !entry.starts_with(prefix)) return false;
  return entry.substr(prefix.size()).find_first_not_of(kLetters) == std::string_view::npos;
}

// Writes all of `bytes`; the error, or 0.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part of what it is offered; the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Each step's error, or 0 when it went well; the first error wins.
int written(int fd, int folder, const std::string& name, std::string_view bytes,
            const Replacement& how) {
  struct stat old;
  // Must be read before the rename, while the old file still stands under `name`. A link or a
  // missing entry gives 0600.
  const mode_t mode =
      how.mode ? *how.mode
      : ::fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)
          ? old.st_mode & 07777
          : 0600;
  // Unlike the mode passed to openat, this one is not narrowed by the umask.
  if (::fchmod(fd, mode) != 0) return errno;
  if (const int error = writeAll(fd, bytes)) return error;
  if (how.durable && ::fsync(fd) != 0) return errno;
  return 0;
}

}  // namespace

void replaceFileAt(int folder, const std::string& name, std::string_view bytes,
                   const Replacement& how) {
  std::string temporary;
  const int fd = openTemporary(folder, name, temporary);
  if (fd < 0) throw std::runtime_error(std::strerror(errno));
  int error = written(fd, folder, name, bytes, how);
  // A failed close can report a write error that came late, so it too prevents the rename.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
    // Kept here because the unlinkat below may overwrite errno.
    error = errno;
  }
  if (error != 0) {
    ::unlinkat(folder, temporary.c_str(), 0);
    throw std::runtime_error(std::strerror(error));
  }
  if (!how.durable) return;
  // The rename has taken effect; when flushing the folder fails the new file is in place all
  // the same, so that is not reported as a failure.
  const int dir = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void replaceFile(const std::filesystem::path& file, std::string_view bytes,
                 const Replacement& how) {
  // A bare name such as `layout.json` has no parent, so the current folder is used.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  // An O_PATH descriptor serves as a base for the *at calls but cannot be flushed, which is why
  // replaceFileAt opens the folder again for its fsync.
  const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) throw std::runtime_error(std::strerror(errno));
  try {
    replaceFileAt(dir, file.filename().string(), bytes, how);
  } catch (...) {
    ::close(dir);
    throw;
  }
  ::close(dir);
}

void removeLeftoverTemporaries(int folder, const std::string& name) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // On success the listing owns `fd`, and closedir closes it.
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return;
  }
  const std::string prefix = prefixOf(name);
  while (const dirent* entry = ::readdir(listing)) {
    if (!isTemporaryOf(entry->d_name, prefix)) continue;
    struct stat st;
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid()) {
      ::unlinkat(fd, entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

}  // namespace orvane::live
