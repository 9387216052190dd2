/*
 * Settles the id, root folder and standard defaults path of the app group. Each is settled on its
 * own, so one may come from an option and another from the environment. No path is tested for
 * existence.
 */
#include "host/store_location.hpp"

#include <cstdlib>

namespace orvane::host {
namespace {

std::optional<std::string> environment(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to nothing counts as unset, so an empty ORVANE_STORE falls through to the
  // default.
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

// `${XDG_x:-$HOME/fallback}`
std::filesystem::path baseFolder(const char* xdgVariable, const char* underHome) {
  if (auto v = environment(xdgVariable)) return *v;
  // HOME=/home/u without XDG_DATA_HOME gives the root
  // /home/u/.local/share/orvane/group-containers.
  return std::filesystem::path(environment("HOME").value_or("")) / underHome;
}

}  // namespace

store::AppGroup resolveAppGroup(const StoreOptions& options) {
  store::AppGroup group;
  group.id = options.appGroup ? *options.appGroup
                              : environment("ORVANE_APP_GROUP_ID").value_or(kDefaultAppGroupID);
  // An option that is present wins even when its string is empty, unlike an empty variable.
  if (options.storeRoot) {
    group.location.root = *options.storeRoot;
  } else if (auto v = environment("ORVANE_STORE")) {
    group.location.root = *v;
  } else {
    group.location.root =
        baseFolder("XDG_DATA_HOME", ".local/share") / "orvane" / "group-containers";
  }
  if (options.standardDefaults) {
    group.location.standardDefaults = *options.standardDefaults;
  } else if (auto v = environment("ORVANE_STANDARD_DEFAULTS")) {
    group.location.standardDefaults = *v;
  } else {
    group.location.standardDefaults =
        baseFolder("XDG_CONFIG_HOME", ".config") / "orvane-widgets" / "standard.plist";
  }
  return group;
}

}  // namespace orvane::host
