#pragma once
// The layout file: read once at start, replaced whole on every change through a temporary file
// in the same folder and a rename, so it always holds either the old or the new layout.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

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

// Links on the way are followed unless another user made them in a folder others may write
// (owned_path.hpp): such a file is neither read nor written.
//
// None when there is no file (nor can be one: a file stands where a folder of the path should).
// Throws LayoutError, naming the file, when it cannot be read or is not a valid layout; the file
// is never touched.
std::optional<Layout> loadLayoutFile(const std::filesystem::path& file);

// The file's text as loadLayoutFile reads it; none when there is none. Throws LayoutError when
// it cannot be read.
std::optional<std::string> readLayoutFileText(const std::filesystem::path& file);

// Writes `layout` to a temporary file beside `file` (the folder is made when missing, owner
// only), flushes it to disk and renames it over `file`; a new file is the owner's only. Throws
// LayoutSaveError.
void saveLayoutFile(const std::filesystem::path& file, const Layout& layout);

// Removes the temporary files that saves of earlier runs, killed on the way, left beside `file`.
void removeLayoutLeftovers(const std::filesystem::path& file);

}  // namespace orvane::live
