#pragma once
// Paths the host writes (the layout file, the picture folder) looked up one step at a time, the
// way the kernel's protected-links rule would have it even where the system does not enforce it:
// in a folder that is sticky and that every user may write (/tmp), a symbolic link is followed
// only when it belongs to the user or to the folder's owner. Otherwise another user could plant
// a link there and have the host write wherever it points, with the user's rights.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace orvane::live {

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// Whether `user` may follow a link owned by `linkOwner` that stands in `folder`.
bool mayFollowLink(const struct stat& folder, uid_t linkOwner, uid_t user);

// The folder `path` names, opened as a place to look things up in (O_PATH). With `makeMissing`,
// the folders named in `path` that do not exist are made (owner only); never a folder that only
// a link's target names. Throws std::system_error naming `path`: EACCES for a link that is not
// followed, else what the system said.
Descriptor openFolder(const std::filesystem::path& path, bool makeMissing);

// Where the file `path` names lies once the links at its end are followed: the folder holding
// it, open, and its name there (the file itself need not exist). Folders are made as
// openFolder makes them, only on the way to `path`'s own folder. Throws as openFolder does.
struct FilePlace {
  Descriptor folder;
  std::string name;
};
FilePlace placeOfFile(const std::filesystem::path& path, bool makeFolders);

}  // namespace orvane::live
