/*
 * Gathers store changes by place and turns them into the widget kinds they may concern. `note`
 * adds one change and `merge` unites two sets; `kindsConcerned` then unites the readers of each
 * changed place. Callers must tell its two bare answers apart: no value means every widget, an
 * empty set means none.
 */
#include "live/store_change.hpp"

namespace orvane::live {
namespace {

// The widgets that read a place; none for the places every widget's data lies under.
std::optional<std::vector<std::string>> readersOf(StorePlace place) {
  switch (place) {
    case StorePlace::root:
    case StorePlace::container:
    case StorePlace::library:
      return std::nullopt;
    case StorePlace::preferences:
    case StorePlace::standardPreferences:
      return std::vector<std::string>{"AgentStatusWidget", "PipelineTriggerWidget"};
    case StorePlace::feedSummaries:
    case StorePlace::feed:
    case StorePlace::feedThumbnails:
      return std::vector<std::string>{"FeedHighlightsWidget"};
    case StorePlace::newsDigest:
      return std::vector<std::string>{"NewsDigestWidget"};
    case StorePlace::toDo:
      return std::vector<std::string>{"ToDoFocusWidget"};
    case StorePlace::widgetConfigs:
    case StorePlace::widgetSnapshots:
      return std::vector<std::string>{"CustomizableWidget"};
  }
  return std::nullopt;  // a place this table does not know: every widget, to be safe
}

}  // namespace

void ChangeSet::merge(const ChangeSet& other) {
  overflow = overflow || other.overflow;
  for (const auto& [place, change] : other.places) {
    PlaceChange& mine = places[place];
    mine.names.insert(change.names.begin(), change.names.end());
    mine.relinked.insert(change.relinked.begin(), change.relinked.end());
    mine.itself = mine.itself || change.itself;
  }
}

void ChangeSet::note(StorePlace place, const std::optional<std::string>& name, bool relinked) {
  // Made even when only the folder itself changed, so the set is no longer empty after any note.
  PlaceChange& change = places[place];
  if (name) {
    change.names.insert(*name);
    // `relinked` stays a subset of `names`, and a later plain write of the same name does not take
    // it out.
    if (relinked) change.relinked.insert(*name);
  } else {
    change.itself = true;
  }
}

std::optional<std::set<std::string>> kindsConcerned(const ChangeSet& changes) {
  if (changes.overflow) return std::nullopt;
  std::set<std::string> kinds;
  for (const auto& [place, change] : changes.places) {
    const auto readers = readersOf(place);
    if (!readers) return std::nullopt;
    kinds.insert(readers->begin(), readers->end());
  }
  return kinds;
}

}  // namespace orvane::live
