#include "live/layout_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "live/file_replace.hpp"

namespace orvane::live {
namespace {

namespace fs = std::filesystem;

// The whole file; none when there is none (or the path cannot hold one: a file where a folder
// should be). Throws LayoutError when it cannot be read.
std::optional<std::string> readWhole(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  std::string text;
  int error = fd < 0 ? errno : 0;
  char buffer[16384];
  while (error == 0) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno != EINTR) error = errno;
    if (n == 0) break;
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  if (error != 0) {
    throw LayoutError("cannot read the layout file " + file.string() + ": " + std::strerror(error));
  }
  return text;
}

// Where a save must write: a layout file that is a symbolic link (a configuration folder kept
// elsewhere and linked in) is replaced where the link points, so the link stays a link.
fs::path savedPlace(const fs::path& file) {
  fs::path place = file;
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(place, ec)); ++hops) {
    const fs::path next = fs::read_symlink(place, ec);
    if (ec) break;
    place = next.is_absolute() ? next : place.parent_path() / next;
  }
  return place;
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
  const auto text = readWhole(file);
  if (!text) return std::nullopt;
  try {
    return parseLayout(*text);
  } catch (const LayoutError& e) {
    throw LayoutError("the layout file " + file.string() + " is not a valid layout: " + e.what());
  }
}

void saveLayoutFile(const fs::path& file, const Layout& layout) {
  const auto fail = [&](const std::string& why) {
    throw LayoutSaveError("cannot save the layout to " + file.string() + ": " + why);
  };
  const fs::path place = savedPlace(file);
  const fs::path folder = place.has_parent_path() ? place.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) fail("cannot make the folder " + folder.string() + ": " + ec.message());
  try {
    replaceFile(place, layoutJson(layout) + "\n", Replacement{true, std::nullopt});
  } catch (const std::runtime_error& e) {
    fail(e.what());
  }
}

}  // namespace orvane::live
