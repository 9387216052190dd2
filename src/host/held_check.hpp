#pragma once
// The store report (`check --json`) kept current for a long-running host: every json entry of
// the record folders with its verdict, in listing order, and the verdicts of the thumbnails the
// feed items name. A change judges again only the entries it names; a folder is listed again
// (names only, nothing read) when entries were made, removed or renamed there, and so is the
// design folder; the preferences are judged again when the file read for them changed; the
// design read is looked at anew each time, as it is one file and its snapshot.
//
// The report has a generation that grows only when what its document says changed: verdicts are
// compared as they are judged, so a record written again with the same verdict leaves it as it
// was. The document is never made whole: it is read in parts from the held folders themselves
// (store_document.hpp).
//
// Not safe to share between threads: the host uses it from one thread at a time. The documents
// it gives are read on any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/held_files.hpp"
#include "host/store_check.hpp"
#include "host/store_document.hpp"
#include "store/app_group.hpp"
#include "store/file_stamp.hpp"

namespace orvane::host {

class HeldCheck {
 public:
  explicit HeldCheck(store::AppGroup group);
  ~HeldCheck();
  HeldCheck(const HeldCheck&) = delete;
  HeldCheck& operator=(const HeldCheck&) = delete;

  // --- what changed, as the host's watch tells it ---

  // Entries of the record folder `folder` (a name below the container) were written, made,
  // removed or renamed (`relinked`: the ones made, removed or renamed); `itself`: the folder
  // appeared, went or was replaced.
  void noteEntries(std::string_view folder, const std::set<std::string>& names,
                   const std::set<std::string>& relinked, bool itself);
  // Thumbnails were written, made, removed or renamed; `itself`: the folder changed.
  void noteThumbnails(const std::set<std::string>& names, bool itself);
  // Designs were made, removed or renamed (`relinked`), or their folder changed (`itself`).
  void noteDesigns(const std::set<std::string>& relinked, bool itself);
  // Anything may have changed: everything is judged again at the next update.
  void forgetAll();

  // Judges what the changes named, looks at the places, the preferences and the design anew,
  // and gives the generation the report is at then.
  std::uint64_t update();
  // The generation of the last update (0 before the first).
  std::uint64_t generation() const { return generation_; }
  // The document as of the last update.
  std::shared_ptr<const StoreDocument> document() const;
  // The whole document for the store now, without the final newline: update, then all of it.
  std::string documentText();

 private:
  struct Folder;

  bool bringUpToDate(Folder& folder, bool containerExists);
  bool relist(Folder& folder);
  bool rejudgeThumbnails();
  // Lists the design folder again when a change made, removed or renamed an entry there;
  // whether the names changed.
  bool relistDesigns(bool containerExists);
  // Judges `file` of `files` again; `known`: it holds the verdict judged before. Whether what
  // the document says of it changed.
  bool judge(const Folder& folder, HeldFiles& files, HeldFiles::File& file, bool known);

  store::AppGroup group_;
  std::vector<std::unique_ptr<Folder>> folders_;  // in the report's order
  // Thumbnails a change named since the last update: the verdicts of the items naming them are
  // judged again.
  std::set<std::string> staleThumbnails_;
  bool allThumbnailsStale_ = false;
  // The json entries of the design folder, in listing order: the first is the design read.
  std::shared_ptr<const HeldFiles> designs_;
  bool designsListed_ = false;
  // The preferences' verdicts, and the stamps of the files they were read from.
  std::optional<std::vector<KeyReport>> preferences_;
  std::optional<store::FileStamp> suiteStamp_, standardStamp_;
  bool preferencesRecent_ = false;
  // The document without the folders' files and the thumbnails, and where they go.
  std::shared_ptr<const std::string> frame_;
  std::vector<std::size_t> gaps_;
  std::uint64_t generation_ = 0;
};

}  // namespace orvane::host
