#include "customizable/load_config_and_snapshot.hpp"

#include <string>

#include "customizable/widget_entry.hpp"
#include "records/parse.hpp"
#include "store/files.hpp"
#include "store/path_component.hpp"

namespace orvane::customizable {

ConfigAndSnapshot loadConfigAndSnapshot(std::string_view appGroupID,
                                        const store::StoreLocation& location) {
  const auto container =
      store::sharedContainerURL(store::AppGroup{std::string(appGroupID), location});
  if (!container) return {};
  const auto configs = *container / kWidgetConfigsDirectory;
  const auto snapshots = *container / kWidgetSnapshotsDirectory;

  // Only the first json entry counts: the listing goes no further, however many designs there are.
  const auto first = store::firstJSONFile(configs);
  if (!first) return {};
  const auto configBytes = store::readFileData(*first);
  if (!configBytes) return {};

  const records::CodingOptions options{kWidgetFileDates};
  records::JsonReader reader;
  ConfigAndSnapshot out;
  out.config = reader.decode<CustomizableWidgetConfig>(*configBytes, options);
  if (!out.config) return {};

  // The id comes from the file, so it must name a file inside the snapshots folder, not a path.
  const std::string& id = out.config->id;
  if (!store::isPlainPathComponent(id)) return out;
  const auto snapshotBytes = store::readFileData(snapshots / (id + ".json"));
  if (!snapshotBytes) return out;
  out.snapshot = reader.decode<CustomizableWidgetSnapshot>(*snapshotBytes, options);
  return out;
}

}  // namespace orvane::customizable
