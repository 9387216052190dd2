#pragma once
// The store report (`check --json`) kept current for a long-running host: every json entry of
// the record folders with its verdict, in listing order, and the verdicts of the thumbnails the
// feed items name. A change judges again only the entries it names; a folder is listed again
// (names only, nothing read) when entries were made, removed or renamed there; the preferences
// are judged again when the file read for them changed; the design is looked at anew each time,
// as it is one file and its snapshot. The document is made when asked for.
//
// Not safe to share between threads: the host uses it from one thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/store_check.hpp"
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
  // Anything may have changed: everything is judged again at the next document.
  void forgetAll();

  // What `check --json` prints for the store now (without the final newline).
  std::string document();

 private:
  struct Folder;
  struct Thumbnail {
    std::unique_ptr<Skip> skipped;  // none: used
  };

  void bringUpToDate(Folder& folder, bool containerExists);
  const Skip* thumbnailVerdict(std::string_view name);

  store::AppGroup group_;
  std::vector<std::unique_ptr<Folder>> folders_;  // in the report's order
  std::unordered_map<std::string, Thumbnail> thumbnails_;
  // The preferences' verdicts, and the stamps of the files they were read from.
  std::optional<std::vector<KeyReport>> preferences_;
  std::optional<store::FileStamp> suiteStamp_, standardStamp_;
  bool preferencesRecent_ = false;
};

}  // namespace orvane::host
