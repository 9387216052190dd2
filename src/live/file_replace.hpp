#pragma once
// A file replaced whole: the new bytes go to a temporary file in the same folder, which is then
// renamed over the old one, so that a reader sees the old contents or the new, never a part.
// The temporary is named `.NAME.XXXXXX` (six letters or digits), as mkstemp names them.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::live {

struct Replacement {
  // Flushed to disk before the rename, and the folder after it, so it lasts through a crash.
  bool durable = false;
  // The permissions of the new file; none: those of the file it replaces, else owner only.
  std::optional<mode_t> mode;
};

// Replaces the entry `name` of the open folder `folder` (a link there is replaced, not followed).
// Throws std::runtime_error with the reason (errno's text); no temporary is left behind and the
// old file is as it was.
void replaceFileAt(int folder, const std::string& name, std::string_view bytes,
                   const Replacement& how);
// The same for a path, whose folder must exist.
void replaceFile(const std::filesystem::path& file, std::string_view bytes, const Replacement& how);

// Removes the temporaries for `name` that earlier runs left in `folder` when they were stopped
// in the middle of a replacement: regular files of the user's, named as replaceFileAt names them.
void removeLeftoverTemporaries(int folder, const std::string& name);

}  // namespace orvane::live
