#pragma once
// The store report (`check --json`) of one moment, as the held report had it: what a check makes
// whole each time (places, preferences, the design read) as text with gaps, and the record
// folders and the design folder's listing, shared with the held report, that fill the gaps. It is
// read in parts, so that the whole document, tens of megabytes for a large store, is never in
// memory at once. Immutable: read on any thread.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/held_files.hpp"

namespace orvane::host {

class StoreDocument {
 public:
  struct Folder {
    std::string name;
    std::shared_ptr<const HeldFiles> files;
  };
  // `gaps[i]`, offsets into `frame`: where the files of `folders[i]` go, then where the design's
  // unused files go (the names of `designs` after the first), then where the thumbnails go;
  // those are named by the used files of `thumbnailFolders` (indices of `folders`), in that
  // order.
  StoreDocument(std::shared_ptr<const std::string> frame, std::vector<std::size_t> gaps,
                std::vector<Folder> folders, std::shared_ptr<const HeldFiles> designs,
                std::vector<std::size_t> thumbnailFolders);

  // The document from its start, a part at a time.
  class Reader {
   public:
    explicit Reader(std::shared_ptr<const StoreDocument> document);
    // Appends the next part, at least about `about` bytes unless the end comes first; false once
    // the end has been appended.
    bool next(std::string& out, std::size_t about = std::size_t{64} << 10);

   private:
    bool items(std::string& out, std::size_t about);

    std::shared_ptr<const StoreDocument> document_;
    std::size_t stage_ = 0;   // even: the frame before gap stage_/2 (or its end); odd: a gap
    std::size_t folder_ = 0;  // in the thumbnails' gap: which of thumbnailFolders
    std::size_t file_ = 0;
    bool first_ = true;  // no item written yet in this gap
  };

  // All of it (tests, and small stores).
  std::string whole() const;

 private:
  std::shared_ptr<const std::string> frame_;
  std::vector<std::size_t> gaps_;
  std::vector<Folder> folders_;
  std::shared_ptr<const HeldFiles> designs_;
  std::vector<std::size_t> thumbnailFolders_;
};

}  // namespace orvane::host
