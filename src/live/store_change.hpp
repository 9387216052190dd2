#pragma once
// What changed in the store between two refreshes: the places the widgets read, the entries of
// each that changed, and whether a folder itself appeared, went or was replaced. A refresh is
// handed the changes gathered since the one before, so that it can tell what to read again.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvane::live {

// The folders the widgets read, and the folders on the way to them.
enum class StorePlace {
  root,         // the folder that holds the group containers
  container,    // the group's container
  library,      // Library
  preferences,  // Library/Preferences, holding the suite
  feedSummaries,
  feed,
  newsDigest,
  toDo,
  feedThumbnails,
  widgetConfigs,
  widgetSnapshots,
  standardPreferences,  // the folder of the standard preferences file
};

struct PlaceChange {
  std::set<std::string> names;     // entries that were written, made, removed or renamed
  std::set<std::string> relinked;  // of those, the ones made, removed or renamed
  bool itself = false;             // the folder itself appeared, went, was replaced or changed
  friend bool operator==(const PlaceChange&, const PlaceChange&) = default;
};

struct ChangeSet {
  bool overflow = false;  // changes were lost: anything may have changed
  std::map<StorePlace, PlaceChange> places;

  bool empty() const { return !overflow && places.empty(); }
  void merge(const ChangeSet& other);
  // An entry of a place changed (`relinked`: it was made, removed or renamed, not only written);
  // no name: the place itself did.
  void note(StorePlace place, const std::optional<std::string>& name, bool relinked = false);
  friend bool operator==(const ChangeSet&, const ChangeSet&) = default;
};

// The widget kinds a change may concern; none: every widget (changes were lost, or the store,
// the container or Library changed).
std::optional<std::set<std::string>> kindsConcerned(const ChangeSet& changes);

}  // namespace orvane::live
