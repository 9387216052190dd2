#include "live/png_folder.hpp"

#include <unistd.h>

#include <string>
#include <system_error>

#include "live/file_replace.hpp"
#include "live/owned_path.hpp"
#include "views/translated_text.hpp"

namespace orvane::live {
namespace {

namespace fs = std::filesystem;

std::string pictureName(std::string_view id) {
  return std::string(id) + ".png";
}

}  // namespace

void writePngFile(const fs::path& folder, std::string_view id, std::string_view png) {
  const std::string name = pictureName(id);
  try {
    const Descriptor dir = openFolder(folder, true);
    // Pictures of what the user's store holds, for the user's own desktop tools; nothing is
    // lost when one is cut by a crash.
    replaceFileAt(dir.get(), name, png, Replacement{false, 0600});
  } catch (const std::exception& e) {
    throw std::runtime_error(
        views::tr("cannot write %@: %@", {(folder / name).string(), e.what()}));
  }
}

void removePngFile(const fs::path& folder, std::string_view id) {
  try {
    const Descriptor dir = openFolder(folder, false);
    ::unlinkat(dir.get(), pictureName(id).c_str(), 0);
  } catch (const std::system_error&) {
    // No folder, or none the user may reach: no picture to take away.
  }
}

}  // namespace orvane::live
