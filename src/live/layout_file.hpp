#pragma once
// The layout file: read once at start, replaced whole on every change through a temporary file
// in the same folder and a rename, so it always holds either the old or the new layout.
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "live/layout.hpp"

namespace orvane::live {

// A change that could not be written; the message names the file and the reason. The file on
// disk is left as it was.
class LayoutSaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The default place: ${XDG_CONFIG_HOME:-$HOME/.config}/orvane-widgets/layout.json.
std::filesystem::path defaultLayoutFile();

// None when there is no file (nor can be one: a file stands where a folder of the path should).
// Throws LayoutError, naming the file, when it cannot be read or is not a valid layout; the file
// is never touched.
std::optional<Layout> loadLayoutFile(const std::filesystem::path& file);

// Writes `layout` to a temporary file beside `file` (the folder is made when missing), flushes
// it to disk and renames it over `file`. Throws LayoutSaveError.
void saveLayoutFile(const std::filesystem::path& file, const Layout& layout);

}  // namespace orvane::live
