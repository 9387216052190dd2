#pragma once
// One record folder of the held store report: its json entries in listing order, each with its
// verdict and, for a feed item that is used, the thumbnail it names and that thumbnail's verdict.
// Names live one after another in one pool, in their held form; reasons are kept only for what
// is skipped. A
// document being sent shares the folder as it was: the held report changes a shared folder only
// through a copy of it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/store_check.hpp"
#include "store/held_name.hpp"

namespace orvane::host {

struct HeldFiles {
  static constexpr std::uint32_t kUsed = 0;  // a verdict: used; else 1 + its index in `reasons`

  struct File {
    std::uint32_t nameAt = 0;
    std::uint32_t thumbnailAt = 0;
    std::uint32_t thumbnailLength = 0;  // of its held form
    std::uint32_t skip = kUsed;
    std::uint32_t thumbnailSkip = kUsed;  // for a used item that names a thumbnail
    std::uint8_t nameLength = 0;          // of its held form
    store::NameForm nameForm : 3 = store::NameForm::plain;
    store::NameForm thumbnailForm : 3 = store::NameForm::plain;
    bool link : 1 = false;
    bool namesThumbnail : 1 = false;  // a used item that names a thumbnail
  };

  // Names are kept in their held form (store/held_name.hpp): a UUID name in 16 bytes.
  store::HeldNameView heldName(const File& f) const {
    return {{pool.data() + f.nameAt, f.nameLength}, f.nameForm};
  }
  store::HeldNameView heldThumbnail(const File& f) const {
    return {{pool.data() + f.thumbnailAt, f.thumbnailLength}, f.thumbnailForm};
  }
  std::string nameOf(const File& f) const { return store::nameOf(heldName(f)); }
  std::string thumbnailOf(const File& f) const { return store::nameOf(heldThumbnail(f)); }
  const Skip* reason(std::uint32_t skip) const {
    return skip == kUsed ? nullptr : reasons[skip - 1].get();
  }

  // Gives `file` the name `name` (at most 255 bytes, as an entry's name is), or the thumbnail
  // name `name` (of any length, as an item may give it), appended to the pool.
  void setName(File& file, std::string_view name);
  void setThumbnail(File& file, std::string_view name);
  // The same, from the held form of another folder's pool.
  void setName(File& file, store::HeldNameView held);
  void setThumbnail(File& file, store::HeldNameView held);

  // Keeps `why` (none: used) and gives the verdict that names it; `kUsed` for none.
  std::uint32_t keep(std::shared_ptr<const Skip> why);
  // The verdict `skip` names is no longer used.
  void drop(std::uint32_t skip);
  // Appends `text` to the pool and gives where it starts. The pool grows by a little at a time:
  // doubling it would leave megabytes unused in a large folder.
  std::uint32_t append(std::string_view text);

  std::vector<File> files;
  std::string pool;
  std::size_t garbage = 0;  // bytes of the pool no file uses any more
  std::vector<std::shared_ptr<const Skip>> reasons;
  std::vector<std::uint32_t> freeReasons;  // slots of `reasons` to use again
  std::size_t skipped = 0;                 // files skipped
  std::size_t used = 0;                    // files used
  std::size_t thumbnailsSkipped = 0;       // thumbnails named by used files and skipped
};

}  // namespace orvane::host
