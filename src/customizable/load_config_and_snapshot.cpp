#include "customizable/load_config_and_snapshot.hpp"

#include <string>

#include "customizable/widget_entry.hpp"
#include "records/parse.hpp"
#include "store/files.hpp"
#include "store/path_component.hpp"

namespace orvane::customizable {

namespace {

// The file decoded as T; none when it cannot be read or decoded. With a held store, decoded again
// only when the file changed.
template <class T>
std::optional<T> decodedFile(const std::filesystem::path& file, store::HeldStore* held,
                             records::JsonReader& reader) {
  const auto decode = [&]() -> std::optional<T> {
    const auto bytes = store::readFileData(file);
    if (!bytes) return std::nullopt;
    return reader.decode<T>(*bytes, records::CodingOptions{kWidgetFileDates});
  };
  return held ? held->fromFile<std::optional<T>>(file, decode) : decode();
}

}  // namespace

ConfigAndSnapshot loadConfigAndSnapshot(std::string_view appGroupID,
                                        const store::StoreLocation& location,
                                        store::HeldStore* held) {
  const auto container =
      store::sharedContainerURL(store::AppGroup{std::string(appGroupID), location});
  if (!container) return {};
  const auto configs = *container / kWidgetConfigsDirectory;
  const auto snapshots = *container / kWidgetSnapshotsDirectory;

  // Only the first json entry counts: the listing goes no further, however many designs there are.
  const auto first =
      held ? held->firstJSONFile(kWidgetConfigsDirectory, configs) : store::firstJSONFile(configs);
  if (!first) return {};
  records::JsonReader reader;
  ConfigAndSnapshot out;
  out.config = decodedFile<CustomizableWidgetConfig>(*first, held, reader);
  if (!out.config) return {};

  // The id comes from the file, so it must name a file inside the snapshots folder, not a path.
  const std::string& id = out.config->id;
  if (!store::isPlainPathComponent(id)) return out;
  out.snapshot = decodedFile<CustomizableWidgetSnapshot>(snapshots / (id + ".json"), held, reader);
  return out;
}

}  // namespace orvane::customizable
