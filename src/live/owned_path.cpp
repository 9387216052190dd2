/*
 * Resolves a path one name at a time, looking each up in the folder already held open. Names still
 * to be walked wait in a queue; a link's text goes to its front, and an absolute link sends the
 * walk back to the root. Opening a folder is one walk; placing a file walks to its parent, then
 * follows links at the last name with a further walk for each. One link count spans all the walks
 * of a call, so link loops end in ELOOP.
 */
#include "live/owned_path.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>

namespace orvane::live {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one lookup.
constexpr int kMaxLinks = 40;

[[noreturn]] void fail(int error, const fs::path& path, const std::string& what = {}) {
  throw std::system_error(error, std::generic_category(),
                          what.empty() ? path.string() : path.string() + " " + what);
}

Descriptor openAt(int at, const char* name, const fs::path& path) {
  // If a link takes the folder's place after it was examined, O_NOFOLLOW makes this fail instead
  // of following an unchecked link.
  const int fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fail(errno, path);
  return Descriptor(fd);
}

// The text of the link `name` in `at`, once it is known that the user may follow it.
std::string followedLink(int at, const std::string& name, const struct stat& link,
                         const fs::path& path) {
  struct stat folder;
  if (::fstat(at, &folder) != 0) fail(errno, path);
  if (!mayFollowLink(folder, link.st_uid, ::geteuid())) {
    fail(EACCES, path,
         "leads through a symbolic link that another user made in a folder others may write, "
         "which is not followed");
  }
  // readlinkat cuts long text without an error, so only a result shorter than the buffer is known
  // to be complete. A reported size of 5 gives 6 bytes; a link that reports 0 starts with 1 byte
  // and doubles.
  std::string text(static_cast<std::size_t>(link.st_size) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(at, name.c_str(), text.data(), text.size());
    if (n < 0) fail(errno, path);
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

struct Step {
  std::string name;
  bool named;  // in the path as given, so it may be made; not from a link's text
};

void prepend(std::deque<Step>& steps, const fs::path& path, bool named) {
  std::deque<Step> mine;
  for (const fs::path& part : path.relative_path()) mine.push_back({part.string(), named});
  // With `c` still to walk, a link to `x/y` leaves x, y, c. A leading slash is dropped, so the
  // caller must move to the root itself.
  steps.insert(steps.begin(), mine.begin(), mine.end());
}

Descriptor rootOr(std::optional<Descriptor> start, const fs::path& path, bool absolute) {
  if (!absolute && start) return std::move(*start);
  return openAt(AT_FDCWD, absolute ? "/" : ".", path);
}

// Walks `relative` from `start` (or the root, or the working folder), following links the user
// may follow, to the folder it names.
Descriptor walk(std::optional<Descriptor> start, const fs::path& relative, bool named,
                bool makeMissing, const fs::path& path, int& links) {
  Descriptor at = rootOr(std::move(start), path, relative.is_absolute());
  std::deque<Step> steps;
  prepend(steps, relative, named);
  int made = 0;
  while (!steps.empty()) {
    const Step step = steps.front();
    if (step.name.empty() || step.name == ".") {
      steps.pop_front();
      continue;
    }
    struct stat st;
    if (::fstatat(at.get(), step.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // The count ends the retries when a folder keeps vanishing after it is made; it also limits
      // one walk to making 40 folders.
      if (errno != ENOENT || !step.named || !makeMissing || ++made > kMaxLinks) {
        fail(errno, path);
      }
      if (::mkdirat(at.get(), step.name.c_str(), 0700) != 0 && errno != EEXIST) fail(errno, path);
      continue;  // looked at again: it may be a link someone made in the meantime
    }
    steps.pop_front();
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) fail(ELOOP, path);
      const fs::path target = followedLink(at.get(), step.name, st, path);
      // A relative target continues from the folder that holds the link, which `at` still is.
      if (target.is_absolute()) at = openAt(AT_FDCWD, "/", path);
      prepend(steps, target, false);
      continue;
    }
    at = openAt(at.get(), step.name.c_str(), path);
  }
  return at;
}

}  // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

bool mayFollowLink(const struct stat& folder, uid_t linkOwner, uid_t user) {
  // In a /tmp of mode 1777 owned by root, user 1000 may follow links of users 1000 and 0, but not
  // of 1001. Unless both bits are set, the owner does not matter.
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || linkOwner == user || linkOwner == folder.st_uid;
}

Descriptor openFolder(const fs::path& path, bool makeMissing) {
  int links = 0;
  return walk(std::nullopt, path, true, makeMissing, path, links);
}

FilePlace placeOfFile(const fs::path& path, bool makeFolders) {
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") fail(EISDIR, path);
  int links = 0;
  FilePlace place{walk(std::nullopt, path.parent_path(), true, makeFolders, path, links),
                  name.string()};
  for (;;) {
    struct stat st;
    if (::fstatat(place.folder.get(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return place;  // a new file goes here
      fail(errno, path);
    }
    if (!S_ISLNK(st.st_mode)) return place;
    if (++links > kMaxLinks) fail(ELOOP, path);
    const fs::path target = followedLink(place.folder.get(), place.name, st, path);
    const fs::path next = target.filename();
    if (next.empty() || next == "." || next == "..") fail(EISDIR, path);
    // If /a/f links to ../b/g, this walks from /a to /b and the name becomes g. A missing folder
    // on the way is an error here, not made.
    place.folder = walk(std::move(place.folder), target.parent_path(), false, false, path, links);
    place.name = next.string();
  }
}

}  // namespace orvane::live
