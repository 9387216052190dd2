#pragma once
// The folder of the running program's own file. The host finds its companion program and its
// message catalogues by fixed paths from there, never on the search path, so that the build tree,
// an installed prefix and a copy of it moved anywhere else all work.
#include <filesystem>
#include <optional>

namespace orvane::host {

// From /proc/self/exe; none when that cannot be read.
std::optional<std::filesystem::path> programFolder();

}  // namespace orvane::host
