#pragma once
// Where this run finds the app group: command-line options first, then the environment, then the
// built-in defaults below the user's data and configuration folders.
#include <optional>
#include <string>

#include "store/app_group.hpp"

namespace orvane::host {

inline constexpr const char* kDefaultAppGroupID = "group.app.orvane";

struct StoreOptions {
  std::optional<std::string> appGroup;
  std::optional<std::string> storeRoot;
  std::optional<std::string> standardDefaults;
};

// Reads ORVANE_APP_GROUP_ID, ORVANE_STORE, ORVANE_STANDARD_DEFAULTS, XDG_DATA_HOME,
// XDG_CONFIG_HOME and HOME for whatever the options leave open.
store::AppGroup resolveAppGroup(const StoreOptions& options);

}  // namespace orvane::host
