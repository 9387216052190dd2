#include "live/layout_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace orvane::live {
namespace {

namespace fs = std::filesystem;

std::string reason(int error) {
  return std::strerror(error);
}

// The folder a file lives in; "." for a bare name.
fs::path folderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A descriptor closed at the end of its scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes it now; the error of close, or 0.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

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

}  // namespace

fs::path defaultLayoutFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (config != nullptr && *config != '\0') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr ? home : "") / ".config";
  }
  return base / "orvane-widgets" / "layout.json";
}

std::optional<Layout> loadLayoutFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw LayoutError("cannot read the layout file " + file.string() + ": " + reason(errno));
  }
  Descriptor in(fd);
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      throw LayoutError("cannot read the layout file " + file.string() + ": " + reason(errno));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  try {
    return parseLayout(text);
  } catch (const LayoutError& e) {
    throw LayoutError("the layout file " + file.string() + " is not a valid layout: " + e.what());
  }
}

void saveLayoutFile(const fs::path& file, const Layout& layout) {
  const auto fail = [&](const std::string& what) {
    throw LayoutSaveError("cannot save the layout to " + file.string() + ": " + what);
  };
  const fs::path folder = folderOf(file);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) fail("cannot make the folder " + folder.string() + ": " + ec.message());

  std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) fail(reason(errno));
  // From here on a failure leaves no temporary behind.
  const auto failRemoving = [&](int error) {
    ::unlink(temporary.c_str());
    fail(reason(error));
  };
  // A file that is replaced keeps its permissions; a new one is the user's alone.
  struct stat old;
  if (::stat(file.c_str(), &old) == 0 && ::fchmod(out.get(), old.st_mode & 07777) != 0) {
    failRemoving(errno);
  }
  if (int error = writeAll(out.get(), layoutJson(layout) + "\n")) failRemoving(error);
  if (::fsync(out.get()) != 0) failRemoving(errno);
  if (int error = out.close()) failRemoving(error);
  if (::rename(temporary.c_str(), file.c_str()) != 0) failRemoving(errno);
  // The rename has taken effect; flushing the folder makes it last through a crash. When that
  // flush fails the new layout is in place all the same, so it is not reported as a failure.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace orvane::live
