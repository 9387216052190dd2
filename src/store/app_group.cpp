/*
 * Joins root and group id into a path and checks it on disk.
 */
#include "store/app_group.hpp"

#include <sys/stat.h>

#include "store/path_component.hpp"

namespace orvane::store {

std::optional<std::filesystem::path> sharedContainerURL(const AppGroup& group) {
  if (!isPlainPathComponent(group.id)) return std::nullopt;
  std::filesystem::path container = group.location.root / group.id;
  struct stat st;
  // stat follows symbolic links, so a link to a directory counts.
  if (::stat(container.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return container;
}

}  // namespace orvane::store
