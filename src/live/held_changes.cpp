#include "live/held_changes.hpp"

namespace orvane::live {

void tellHeldStore(store::HeldStore& held, const std::vector<WatchedFolder>& folders,
                   const ChangeSet& changes) {
  if (changes.overflow) {
    held.forgetAll();
    return;
  }
  for (const auto& [place, change] : changes.places) {
    if (place == StorePlace::root || place == StorePlace::container ||
        place == StorePlace::library) {
      held.forgetAll();
      return;
    }
  }
  // The preferences are told apart by their stamps whenever they are read; the folders whose
  // every entry is read are told their entries.
  for (const WatchedFolder& folder : folders) {
    if (!folder.readsEveryEntry) continue;
    const auto found = changes.places.find(folder.place);
    if (found == changes.places.end()) continue;
    const PlaceChange& change = found->second;
    held.noteEntries(folder.path.filename().string(),
                     store::DirectoryChanges{change.names, change.relinked, change.itself});
  }
}

}  // namespace orvane::live
