#pragma once
// `--png-dir DIR`: DIR/ID.png kept current for every placed widget, for desktop tools that show
// image files. Each picture is written to a temporary name in DIR and renamed over the old one,
// so a reader sees the old picture or the new, never a part. Nothing else is written there.
// DIR is made when missing, and it and the pictures are the user's only; a link on the way that
// another user made in a folder others may write is not followed (owned_path.hpp).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::live {

// Throws std::runtime_error naming the file and the reason; no temporary is left behind.
void writePngFile(const std::filesystem::path& folder, std::string_view id, std::string_view png);
// A placement taken away: its picture goes too. A missing picture is not an error.
void removePngFile(const std::filesystem::path& folder, std::string_view id);

}  // namespace orvane::live
