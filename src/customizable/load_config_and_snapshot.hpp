#pragma once
// Finding a customizable widget's design and its values in the app group's container.
#include <optional>
#include <string_view>

#include "customizable/widget_config.hpp"
#include "customizable/widget_snapshot.hpp"
#include "store/app_group.hpp"
#include "store/held_store.hpp"

namespace orvane::customizable {

inline constexpr std::string_view kWidgetConfigsDirectory = "WidgetConfigs";
inline constexpr std::string_view kWidgetSnapshotsDirectory = "WidgetSnapshots";

struct ConfigAndSnapshot {
  std::optional<CustomizableWidgetConfig> config;
  std::optional<CustomizableWidgetSnapshot> snapshot;  // never present without a config
};

// The first json file of "WidgetConfigs" in listing order, decoded, and the file named by its
// `id` plus ".json" in "WidgetSnapshots", decoded. Never fails: no container, no candidate, an
// unreadable or invalid first candidate give neither; a missing or invalid snapshot, or an id
// that is not one plain file name, gives the configuration alone. Only the first candidate is
// ever read. With a held store, which entry lists first is looked up again only after entries
// were made, removed or renamed in "WidgetConfigs", and each file is read again only when it
// changed.
ConfigAndSnapshot loadConfigAndSnapshot(std::string_view appGroupID,
                                        const store::StoreLocation& location,
                                        store::HeldStore* held = nullptr);

}  // namespace orvane::customizable
