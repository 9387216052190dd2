#pragma once
// A file replaced whole: the new bytes go to a temporary file in the same folder, which is then
// renamed over the old one, so that a reader sees the old contents or the new, never a part.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace orvane::live {

struct Replacement {
  // Flushed to disk before the rename, and the folder after it, so it lasts through a crash.
  bool durable = false;
  // The permissions of the new file; none: those of the file it replaces, else owner only.
  std::optional<mode_t> mode;
};

// Throws std::runtime_error with the reason (errno's text); no temporary is left behind and the
// old file is as it was. The folder must exist.
void replaceFile(const std::filesystem::path& file, std::string_view bytes, const Replacement& how);

}  // namespace orvane::live
