#pragma once
// Changes made to a copy of the sample store, each with what it touches: the table that both
// the inotify watch and the scan it falls back to are held to.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "live/live_fixture.hpp"
#include "live/store_change.hpp"
#include "live/store_places.hpp"

namespace orvane::live::fixtures {

// A store for the cases: the sample's container, the standard preferences file's folder and a
// folder outside the store that links may point into.
struct CaseStore {
  SampleStore sample;
  TempFolder outside;
  store::AppGroup group() const { return sample.group(); }
  fs::path container() const { return sample.container(); }
  // This is only a path: cases that need the folder to be there before the watch starts create it
  // in `arrange`.
  fs::path standardFolder() const { return group().location.standardDefaults.parent_path(); }
};

// The table fills these fields by position, so their order matters. A case that gives its own
// `then` must first pass `relinked`, even as an empty set, and a case that changes `then` must
// change `thenTouched` with it.
struct StoreCase {
  const char* name;
  std::function<void(const CaseStore&)> arrange;  // before the watch starts
  std::function<void(const CaseStore&)> act;
  std::vector<Touched> touched;  // at least these are noted, in these places only; none: nothing
  // Of the entries touched, the ones made, removed or renamed rather than only written.
  std::set<std::string> relinked = {};
  // A later change, to show the watch still sees the folders as they are now.
  std::function<void(const CaseStore&)> then = [](const CaseStore& s) {
    spill(s.container() / "ToDo" / "after.json", "{}");
  };
  std::vector<Touched> thenTouched{{StorePlace::toDo, "after.json"}};
  friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

// Throwing stops a case whose change never took place, which would otherwise be blamed on the
// watch.
inline void renameOrFail(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw std::runtime_error("rename failed");
}

inline const std::vector<StoreCase>& storeCases() {
  using P = StorePlace;
  static const std::vector<StoreCase> cases{
      {"file_written",
       [](const CaseStore&) {},
       [](const CaseStore& s) { spill(s.container() / "ToDo" / "new.json", "{}"); },
       {{P::toDo, "new.json"}},
       {"new.json"}},
      {"file_rewritten",
       [](const CaseStore&) {},
       [](const CaseStore& s) { spill(s.container() / "ToDo" / "project-home.json", "{}"); },
       {{P::toDo, "project-home.json"}}},
      {"file_replaced_by_rename",
       [](const CaseStore&) {},
       [](const CaseStore& s) {
         spill(s.container() / "ToDo" / ".project-home.json.tmp", "{}");
         renameOrFail(s.container() / "ToDo" / ".project-home.json.tmp",
                      s.container() / "ToDo" / "project-home.json");
       },
       {{P::toDo, "project-home.json"}},
       {"project-home.json"}},
      {"file_deleted",
       [](const CaseStore&) {},
       [](const CaseStore& s) { fs::remove(s.container() / "NewsDigest" / "digest-1.json"); },
       {{P::newsDigest, "digest-1.json"}},
       {"digest-1.json"}},
      {"folder_replaced_by_rename",
       [](const CaseStore&) {},
       [](const CaseStore& s) {
         spill(s.container() / "ToDo.new" / "only.json", "{}");
         renameOrFail(s.container() / "ToDo", s.container() / "ToDo.old");
         renameOrFail(s.container() / "ToDo.new", s.container() / "ToDo");
       },
       {{P::toDo, std::nullopt}}},
      {"folder_removed",
       [](const CaseStore&) {},
       [](const CaseStore& s) { fs::remove_all(s.container() / "WidgetSnapshots"); },
       {{P::widgetSnapshots, std::nullopt}}},
      {"link_retargeted",
       [](const CaseStore& s) {
         fs::remove_all(s.container() / "FeedThumbnails");
         fs::create_directories(s.outside.path() / "a");
         fs::create_directory_symlink(s.outside.path() / "a", s.container() / "FeedThumbnails");
       },
       [](const CaseStore& s) {
         spill(s.outside.path() / "b" / "cover.png", "png");
         fs::create_directory_symlink(s.outside.path() / "b", s.container() / "FeedThumbnails.new");
         renameOrFail(s.container() / "FeedThumbnails.new", s.container() / "FeedThumbnails");
       },
       {{P::feedThumbnails, std::nullopt}},
       {},
       [](const CaseStore& s) { spill(s.outside.path() / "b" / "after.png", "png"); },
       {{P::feedThumbnails, "after.png"}}},
      {"file_in_a_linked_folder",
       [](const CaseStore& s) {
         fs::remove_all(s.container() / "FeedThumbnails");
         fs::create_directories(s.outside.path() / "a");
         fs::create_directory_symlink(s.outside.path() / "a", s.container() / "FeedThumbnails");
       },
       [](const CaseStore& s) { spill(s.outside.path() / "a" / "cover.png", "png"); },
       {{P::feedThumbnails, "cover.png"}},
       {"cover.png"}},
      // A record file kept elsewhere and linked in: a write where it points is a write to it,
      // and so is one to a file that a link made later points to.
      {"file_linked_elsewhere_written",
       [](const CaseStore& s) {
         renameOrFail(s.container() / "ToDo" / "project-home.json", s.outside.path() / "home.json");
         fs::create_symlink(s.outside.path() / "home.json",
                            s.container() / "ToDo" / "project-home.json");
       },
       [](const CaseStore& s) { spill(s.outside.path() / "home.json", "{}"); },
       {{P::toDo, "project-home.json"}},
       {},
       [](const CaseStore& s) {
         spill(s.outside.path() / ".home.json.new", "[]");
         renameOrFail(s.outside.path() / ".home.json.new", s.outside.path() / "home.json");
       },
       {{P::toDo, "project-home.json"}}},
      {"link_made_to_a_file_elsewhere",
       [](const CaseStore& s) { spill(s.outside.path() / "later.json", "{}"); },
       [](const CaseStore& s) {
         fs::create_symlink(s.outside.path() / "later.json", s.container() / "ToDo" / "later.json");
       },
       {{P::toDo, "later.json"}},
       {"later.json"},
       [](const CaseStore& s) { spill(s.outside.path() / "later.json", "[1]"); },
       {{P::toDo, "later.json"}}},
      {"suite_written",
       [](const CaseStore&) {},
       [](const CaseStore& s) {
         spill(s.container() / "Library" / "Preferences" / "group.app.orvane.plist", "x");
       },
       {{P::preferences, "group.app.orvane.plist"}}},
      {"standard_preferences_written",
       [](const CaseStore& s) { fs::create_directories(s.standardFolder()); },
       [](const CaseStore& s) { spill(s.group().location.standardDefaults, "x"); },
       {{P::standardPreferences, "standard.plist"}},
       {"standard.plist"}},
      {"folder_permissions_changed",
       [](const CaseStore&) {},
       [](const CaseStore& s) { ::chmod((s.container() / "ToDo").c_str(), 0700); },
       {{P::toDo, std::nullopt}}},
      {"nothing_a_widget_reads",
       [](const CaseStore& s) { fs::create_directories(s.standardFolder()); },
       [](const CaseStore& s) {
         spill(s.container() / "notes.txt", "x");
         // A record's temporary file, and a file that is no record, in record folders.
         spill(s.container() / "ToDo" / ".project-home.json.tmp", "{}");
         spill(s.container() / "NewsDigest" / "notes.txt", "x");
         spill(s.container() / "Library" / "Caches" / "cache.db", "x");
         spill(s.container() / "Library" / "Preferences" / "other.plist", "x");
         spill(s.standardFolder() / "layout.json", "{}");
         spill(s.group().location.root / "group.other" / "ToDo" / "a.json", "{}");
       },
       {}},
  };
  return cases;
}

// Whether `changes` notes everything `touched` names.
inline bool notesAll(const ChangeSet& changes, const std::vector<Touched>& touched) {
  for (const Touched& t : touched) {
    const auto found = changes.places.find(t.place);
    if (found == changes.places.end()) return false;
    if (t.name ? !found->second.names.contains(*t.name) : !found->second.itself) return false;
  }
  return true;
}

// Only places are compared here; an overflow is not part of the result and has to be checked on
// its own.
inline std::set<StorePlace> placesOf(const ChangeSet& changes) {
  std::set<StorePlace> places;
  for (const auto& [place, change] : changes.places) places.insert(place);
  return places;
}

// Several entries in one place give that place once, so the result can be compared directly with
// the set from a `ChangeSet`.
inline std::set<StorePlace> placesOf(const std::vector<Touched>& touched) {
  std::set<StorePlace> places;
  for (const Touched& t : touched) places.insert(t.place);
  return places;
}

}  // namespace orvane::live::fixtures
