/*
 * Builds the list of folders to watch for one app group, and maps a changed entry back to what the
 * widgets read. touchedByEntry() takes the list that watchedFolders() made and an index into it,
 * which must be in range. It compares paths as text without asking the disk, which works because
 * folderPath() has put the base paths into one normal form.
 */
#include "live/store_places.hpp"

#include "customizable/load_config_and_snapshot.hpp"
#include "store/files.hpp"
#include "store/path_component.hpp"
#include "timelines/feed_highlights.hpp"
#include "timelines/news_digest.hpp"
#include "timelines/todo_focus.hpp"
#include "views/feed_thumbnail.hpp"

namespace orvane::live {

namespace fs = std::filesystem;

namespace {
// Absolute, without "." or ".." steps or a trailing separator, so that a folder's path is the
// parent path of its entries' paths.
fs::path folderPath(const fs::path& path) {
  fs::path p = fs::absolute(path).lexically_normal();
  // A trailing separator leaves an empty file name: "/data/groups/" becomes "/data/groups", while
  // "/" has no relative part and stays as it is.
  if (p.has_relative_path() && p.filename().empty()) p = p.parent_path();
  return p;
}
}  // namespace

std::vector<WatchedFolder> watchedFolders(const store::AppGroup& group) {
  std::vector<WatchedFolder> folders;
  const fs::path root = folderPath(group.location.root);
  folders.push_back({StorePlace::root, root, false, std::nullopt});
  // Without a usable id only the root and the standard preferences file's folder are listed.
  if (store::isPlainPathComponent(group.id)) {
    const fs::path container = root / group.id;
    folders.push_back({StorePlace::container, container, false, std::nullopt});
    folders.push_back({StorePlace::library, container / "Library", false, std::nullopt});
    folders.push_back({StorePlace::preferences, container / "Library" / "Preferences", false,
                       group.id + ".plist"});
    const std::pair<StorePlace, std::string_view> records[] = {
        {StorePlace::feedSummaries, timelines::kFeedSummariesDirectory},
        {StorePlace::feed, timelines::kFeedDirectory},
        {StorePlace::newsDigest, timelines::kNewsDigestDirectory},
        {StorePlace::toDo, timelines::kToDoDirectory},
        {StorePlace::feedThumbnails, views::kFeedThumbnailsDirectory},
        {StorePlace::widgetConfigs, customizable::kWidgetConfigsDirectory},
        {StorePlace::widgetSnapshots, customizable::kWidgetSnapshotsDirectory}};
    for (const auto& [place, name] : records) {
      // The thumbnails folder is the one here where entries not named *.json count too.
      folders.push_back(
          {place, container / name, true, std::nullopt, place != StorePlace::feedThumbnails});
    }
  }
  const fs::path standard = folderPath(group.location.standardDefaults);
  folders.push_back(
      {StorePlace::standardPreferences, standard.parent_path(), false, standard.filename()});
  return folders;
}

std::vector<Touched> touchedByEntry(const std::vector<WatchedFolder>& folders, std::size_t index,
                                    std::string_view name) {
  const WatchedFolder& folder = folders[index];
  std::vector<Touched> touched;
  for (const WatchedFolder& other : folders) {
    // A change to "Library" in the container is thus noted as the library folder itself, without a
    // name.
    if (other.path.parent_path() == folder.path && other.path.filename() == name) {
      touched.push_back({other.place, std::nullopt});
    }
  }
  const bool read =
      folder.readsEveryEntry && (!folder.recordsOnly || store::hasJSONExtension(name));
  // In the feed folder "a.json" is reported and "a.tmp" is not. An unset `readsOnly` equals no
  // name, so the root reports nothing here.
  if (read || folder.readsOnly == name) {
    touched.push_back({folder.place, std::string(name)});
  }
  return touched;
}

}  // namespace orvane::live
