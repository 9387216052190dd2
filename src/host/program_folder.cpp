/*
 * Resolves the kernel's link to the running executable and reports failure as an empty result, not
 * an exception.
 */
#include "host/program_folder.hpp"

#include <system_error>

namespace orvane::host {

std::optional<std::filesystem::path> programFolder() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return self.parent_path();
}

}  // namespace orvane::host
