#include "host/store_document.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "host/check_output.hpp"
#include "records/json_writer.hpp"

namespace orvane::host {

StoreDocument::StoreDocument(std::shared_ptr<const std::string> frame,
                             std::vector<std::size_t> gaps, std::vector<Folder> folders,
                             std::shared_ptr<const HeldFiles> designs,
                             std::vector<std::size_t> thumbnailFolders)
    : frame_(std::move(frame)),
      gaps_(std::move(gaps)),
      folders_(std::move(folders)),
      designs_(designs ? std::move(designs) : std::make_shared<const HeldFiles>()),
      thumbnailFolders_(std::move(thumbnailFolders)) {}

StoreDocument::Reader::Reader(std::shared_ptr<const StoreDocument> document)
    : document_(std::move(document)) {}

bool StoreDocument::Reader::next(std::string& out, std::size_t about) {
  const StoreDocument& d = *document_;
  const std::size_t start = out.size();
  while (out.size() - start < about) {
    const std::size_t gap = stage_ / 2;
    if (stage_ % 2 == 0) {
      const std::size_t from = gap == 0 ? 0 : d.gaps_[gap - 1];
      const std::size_t to = gap < d.gaps_.size() ? d.gaps_[gap] : d.frame_->size();
      out.append(*d.frame_, from, to - from);
      if (gap == d.gaps_.size()) return false;
      ++stage_;
      folder_ = file_ = 0;
      first_ = true;
      continue;
    }
    if (items(out, about - (out.size() - start))) ++stage_;
  }
  return true;
}

// Writes items of the current gap; whether the gap is done.
bool StoreDocument::Reader::items(std::string& out, std::size_t about) {
  const StoreDocument& d = *document_;
  const std::size_t gap = stage_ / 2;
  // One writer for the part: an array whose '[' is left out, items after the first of the gap
  // led by a comma, as the array they belong in has them.
  records::JsonWriter w;
  w.beginArray();
  // At least one item a part, so that every part moves on.
  const auto written = [&] { return w.text().size() > 1 && w.text().size() >= about; };
  bool done = true;
  if (gap < d.folders_.size()) {
    const HeldFiles& files = *d.folders_[gap].files;
    for (; file_ < files.files.size(); ++file_) {
      if (written()) {
        done = false;
        break;
      }
      const HeldFiles::File& f = files.files[file_];
      writeFileVerdict(w, files.nameOf(f), files.reason(f.skip));
    }
  } else if (gap == d.folders_.size()) {
    // The design's listing: the first is the design read, the others are the unused ones.
    const HeldFiles& names = *d.designs_;
    for (file_ = std::max<std::size_t>(file_, 1); file_ < names.files.size(); ++file_) {
      if (written()) {
        done = false;
        break;
      }
      w.string(names.nameOf(names.files[file_]));
    }
  } else {
    std::string item;
    for (; folder_ < d.thumbnailFolders_.size(); ++folder_, file_ = 0) {
      const Folder& folder = d.folders_[d.thumbnailFolders_[folder_]];
      const HeldFiles& files = *folder.files;
      for (; file_ < files.files.size(); ++file_) {
        const HeldFiles::File& f = files.files[file_];
        if (f.skip != HeldFiles::kUsed || !f.namesThumbnail) continue;
        if (written()) break;
        item.assign(folder.name).append("/").append(files.nameOf(f));
        writeFileVerdict(w, files.thumbnailOf(f), files.reason(f.thumbnailSkip), &item);
      }
      if (file_ < files.files.size()) {
        done = false;
        break;
      }
    }
  }
  const std::string_view text = std::string_view(w.text()).substr(1);
  if (!text.empty()) {
    if (!first_) out.push_back(',');
    out.append(text);
    first_ = false;
  }
  return done;
}

std::string StoreDocument::whole() const {
  std::string out;
  Reader reader(std::shared_ptr<const StoreDocument>(std::shared_ptr<const StoreDocument>{}, this));
  while (reader.next(out)) {
  }
  return out;
}

}  // namespace orvane::host
