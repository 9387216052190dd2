#pragma once
// Where the app group's two stores live on this machine: the group's container directory and
// its preferences suite, with the standard preferences to fall back on.
#include <filesystem>
#include <optional>
#include <string>

namespace orvane::store {

struct StoreLocation {
  std::filesystem::path root;              // the folder that holds the group containers
  std::filesystem::path standardDefaults;  // the standard preferences file
};

struct AppGroup {
  std::string id;  // the app-group identifier
  StoreLocation location;
};

// The group's container, `<root>/<id>/`, when that is an existing directory. An identifier that is
// not one plain path component (empty, ".", "..", or holding "/" or NUL) names no container.
std::optional<std::filesystem::path> sharedContainerURL(const AppGroup& group);

}  // namespace orvane::store
