#include "live/layout_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "live/file_replace.hpp"
#include "live/owned_path.hpp"
#include "views/translated_text.hpp"

namespace orvane::live {
namespace {

namespace fs = std::filesystem;

// The whole file; none when there is none (or the path cannot hold one: a file where a folder
// should be). Throws LayoutError when it cannot be read.
std::optional<std::string> readWhole(const fs::path& file) {
  const auto unreadable = [&](const std::string& why) {
    // TRANSLATORS: the file, then the reason.
    return LayoutError(views::tr("cannot read the layout file %@: %@", {file.string(), why}));
  };
  FilePlace place;
  try {
    place = placeOfFile(file, false);
  } catch (const std::system_error& e) {
    if (e.code().value() == ENOENT || e.code().value() == ENOTDIR) return std::nullopt;
    throw unreadable(e.what());
  }
  const int fd =
      ::openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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
  if (error != 0) throw unreadable(std::strerror(error));
  return text;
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

std::optional<std::string> readLayoutFileText(const fs::path& file) {
  return readWhole(file);
}

std::optional<Layout> loadLayoutFile(const fs::path& file) {
  const auto text = readWhole(file);
  if (!text) return std::nullopt;
  try {
    return parseLayout(*text);
  } catch (const LayoutError& e) {
    throw LayoutError(
        // TRANSLATORS: the file, then what is wrong in it.
        views::tr("the layout file %@ is not a valid layout: %@", {file.string(), e.what()}));
  }
}

void saveLayoutFile(const fs::path& file, const Layout& layout) {
  const auto fail = [&](const std::string& why) {
    // TRANSLATORS: the file, then the reason.
    throw LayoutSaveError(views::tr("cannot save the layout to %@: %@", {file.string(), why}));
  };
  // A layout file that is a symbolic link (a configuration folder kept elsewhere and linked in)
  // is replaced where the link points, so the link stays a link. Only the folders on the way
  // to the file as named are made, never one that a link points into.
  FilePlace place;
  try {
    place = placeOfFile(file, true);
  } catch (const std::system_error& e) {
    if (e.code().value() != ENOTDIR) fail(e.what());
    fail(views::tr("cannot make the folder %@: %@",
                   {file.parent_path().string(), e.code().message()}));
  }
  try {
    replaceFileAt(place.folder.get(), place.name, layoutJson(layout) + "\n",
                  Replacement{true, std::nullopt});
  } catch (const std::runtime_error& e) {
    fail(e.what());
  }
}

void removeLayoutLeftovers(const fs::path& file) {
  try {
    const FilePlace place = placeOfFile(file, false);
    removeLeftoverTemporaries(place.folder.get(), place.name);
  } catch (const std::system_error&) {
    // No folder, or none the user may reach: nothing was left there by this host.
  }
}

}  // namespace orvane::live
