#include "live/png_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace orvane::live {
namespace {

namespace fs = std::filesystem;

fs::path pictureOf(const fs::path& folder, std::string_view id) {
  return folder / (std::string(id) + ".png");
}

}  // namespace

void writePngFile(const fs::path& folder, std::string_view id, std::string_view png) {
  const fs::path file = pictureOf(folder, id);
  const auto fail = [&](const std::string& why) {
    throw std::runtime_error("cannot write " + file.string() + ": " + why);
  };
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) fail(ec.message());
  std::string temporary = (folder / ("." + std::string(id) + ".png.XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) fail(std::strerror(errno));
  ::fchmod(fd, 0644);
  int error = 0;
  for (std::string_view rest = png; !rest.empty() && error == 0;) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    fail(std::strerror(error));
  }
}

void removePngFile(const fs::path& folder, std::string_view id) {
  ::unlink(pictureOf(folder, id).c_str());
}

}  // namespace orvane::live
