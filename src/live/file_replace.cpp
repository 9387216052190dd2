#include "live/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace orvane::live {
namespace {

// Writes all of `bytes`; the error, or 0.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Each step's error, or 0 when it went well; the first error wins.
int written(int fd, const std::filesystem::path& file, std::string_view bytes,
            const Replacement& how) {
  struct stat old;
  const mode_t mode = how.mode                          ? *how.mode
                      : ::stat(file.c_str(), &old) == 0 ? old.st_mode & 07777
                                                        : 0600;
  if (::fchmod(fd, mode) != 0) return errno;
  if (const int error = writeAll(fd, bytes)) return error;
  if (how.durable && ::fsync(fd) != 0) return errno;
  return 0;
}

}  // namespace

void replaceFile(const std::filesystem::path& file, std::string_view bytes,
                 const Replacement& how) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  std::string name = ".";  // appended: GCC 12 warns wrongly of `"." + std::string` once inlined
  name += file.filename().string();
  name += ".XXXXXX";
  std::string temporary = (folder / name).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::strerror(errno));
  int error = written(fd, file, bytes, how);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw std::runtime_error(std::strerror(error));
  }
  if (!how.durable) return;
  // The rename has taken effect; when flushing the folder fails the new file is in place all
  // the same, so that is not reported as a failure.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace orvane::live
