#pragma once
// A record directory as a long-running host keeps it between requests: its json entries by name
// and stamp, in listing order, each with what a reader made of its bytes (its payload).
//
// Changes are applied by the names they touched. A file written in place is read again where it
// stands. A file made, renamed or replaced is read too, but where the file system lists it is
// not known without listing the directory again, so it waits among the unplaced files until a
// reader needs to know (placeThrough lists only the start of the directory), or until so many
// wait that the directory is listed again. A file removed is dropped. No other file is read: a
// listing again takes the payloads of the files it finds unchanged (same name, same inode).
//
// Only json entries that can be regular files are kept; what a reader makes of a file that
// cannot be read or decoded is its own business (an empty payload, say), and such a file is kept
// like any other, so that its place is known should it become readable. A symbolic link is read
// again at every update: what it points at may change without a word from the directory. A file
// read within a second of its last change is read again at the next change told, whatever its
// stamp: a second write within the file system's clock tick may leave the same stamp.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/file_stamp.hpp"
#include "store/files.hpp"
#include "store/held_name.hpp"

namespace orvane::store {

// The names a change touched in one directory, and whether the directory itself changed.
struct DirectoryChanges {
  std::set<std::string> names;     // entries written, made, removed or renamed
  std::set<std::string> relinked;  // of those, the ones made, removed or renamed
  bool itself = false;             // the directory appeared, went or was replaced: read it anew

  void merge(const DirectoryChanges& other);
  bool empty() const { return !itself && names.empty(); }
};

namespace held {

// One json entry found by listing a directory.
struct Listed {
  std::string_view name;
  std::uint64_t inode = 0;
  bool link = false;
};

// An open directory, listed from its start; closed at the end.
class DirectoryReader {
 public:
  explicit DirectoryReader(const std::filesystem::path& directory);
  ~DirectoryReader();
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  bool open() const { return dir_ != nullptr; }
  int fd() const;
  // The next json entry that can be a regular file; false at the end.
  bool next(Listed& entry);
  // Lists from the start again.
  void rewind();

 private:
  void* dir_ = nullptr;  // DIR*
};

// Reads `name` in `directory` whole into `bytes`, with the stamp of what was opened and whether it
// changed too lately for its stamp to be trusted (isRecent); false when it cannot be read (as the
// store's reads decide), with the stamp when it could be looked at.
bool readFile(int directory, const std::string& name, std::string& bytes, FileStamp& stamp,
              bool& recent);

// What a named entry is: a symbolic link (kept whatever it points at, since that may change
// unseen), or something that may be read as a regular file, with its stamp. False when it is
// missing or can never be a regular file (a directory, say).
struct Looked {
  FileStamp stamp;
  bool link = false;
};
bool lookAt(int directory, const std::string& name, Looked& out);

}  // namespace held

template <class Payload>
class HeldListing {
 public:
  struct File {
    FileStamp stamp;
    std::uint32_t nameAt = 0;
    std::uint16_t reads = 0;  // moves on at every read, so that what was made of one read is told
                              // from what was made of the next even under the same stamp
    std::uint8_t nameLength = 0;  // of its held form (held_name.hpp)
    NameForm nameForm : 3 = NameForm::plain;
    bool link : 1 = false;
    bool recent : 1 = false;  // read too soon after its last change to trust its stamp
    Payload payload{};
  };
  // Where a file is: among the placed ones (in listing order) or the unplaced ones.
  struct Where {
    bool unplaced = false;
    std::size_t index = 0;
    friend bool operator==(const Where&, const Where&) = default;
  };

  explicit HeldListing(std::filesystem::path directory) : directory_(std::move(directory)) {}

  const std::filesystem::path& directory() const { return directory_; }
  // The files in listing order, and the ones whose place is not known yet (in no order).
  const std::vector<File>& placed() const { return placed_; }
  const std::vector<File>& unplaced() const { return unplaced_; }
  const File& at(Where w) const { return w.unplaced ? unplaced_[w.index] : placed_[w.index]; }
  std::string name(const File& f) const { return nameOf(held(f)); }

  // Moves on whenever the placed files move: one is dropped, unplaced ones are placed among them
  // or the directory is listed again. Between two moves, a placed file keeps its index.
  std::uint64_t placedGeneration() const { return placedGeneration_; }
  // The placed files the last update read again where they stand (by index, in that update's
  // generation; some may be named twice).
  const std::vector<std::size_t>& refreshedPlaced() const { return refreshedPlaced_; }

  // Brings the listing up to date with `changes` (the first update reads the whole directory).
  // `read(const std::string* bytes)` makes a payload of a file's bytes, or of nullptr for a file
  // that cannot be read.
  template <class Read>
  void update(const DirectoryChanges& changes, Read&& read) {
    refreshedPlaced_.clear();
    if (!listed_ || changes.itself) {
      relist(read, /*keep=*/false);
      return;
    }
    held::DirectoryReader dir(directory_);
    if (!dir.open()) {
      relist(read, false);
      return;
    }
    // The files to drop, by index; few for a change of a few names.
    std::vector<std::size_t> dropPlaced, dropUnplaced;
    std::vector<File> made;
    const auto lookup = finder(changes.names);
    std::string bytes;
    for (const std::string& name : changes.names) {
      // Only json entries are held: another name (a temporary file renamed into place, say) is
      // neither looked for nor looked at.
      if (name.size() > 255 || !hasJSONExtension(name)) continue;
      const auto where = lookup(HeldName(name));
      held::Looked looked;
      const bool exists = held::lookAt(dir.fd(), name, looked);
      const bool relinked = changes.relinked.contains(name);
      if (where) {
        File& file = placedOrUnplaced(*where);
        if (exists && !relinked && file.link == looked.link &&
            file.stamp.inode == looked.stamp.inode) {
          if (file.stamp != looked.stamp || file.link || file.recent) {
            file.stamp = looked.stamp;
            refresh(dir.fd(), file, read, bytes);
            if (!where->unplaced) refreshedPlaced_.push_back(where->index);
          }
          continue;
        }
        (where->unplaced ? dropUnplaced : dropPlaced).push_back(where->index);
      }
      if (exists) {
        if (looked.link) links_ = true;
        made.push_back(File{});
        made.back().link = looked.link;
        made.back().stamp = looked.stamp;
        place(made.back(), HeldName(name), names_);
        refresh(dir.fd(), made.back(), read, bytes);
      }
    }
    std::sort(dropPlaced.begin(), dropPlaced.end());
    std::sort(dropUnplaced.begin(), dropUnplaced.end());
    const auto dropped = [](const std::vector<std::size_t>& gone, std::size_t i) {
      return std::binary_search(gone.begin(), gone.end(), i);
    };
    // Links are read again whatever was said (looked for only when the directory held one).
    if (links_) {
      for (std::size_t i = 0; i < placed_.size(); ++i) {
        if (placed_[i].link && !dropped(dropPlaced, i)) {
          refresh(dir.fd(), placed_[i], read, bytes);
          refreshedPlaced_.push_back(i);
        }
      }
      for (std::size_t i = 0; i < unplaced_.size(); ++i) {
        if (unplaced_[i].link && !dropped(dropUnplaced, i))
          refresh(dir.fd(), unplaced_[i], read, bytes);
      }
    }
    if (!dropPlaced.empty()) {
      drop(placed_, dropPlaced, true);
      std::size_t kept = 0;
      for (std::size_t i = 0, next = 0; i < prints_.size(); ++i) {
        if (next < dropPlaced.size() && dropPlaced[next] == i) {
          ++next;
          continue;
        }
        prints_[kept++] = prints_[i];
      }
      prints_.resize(kept);
      ++placedGeneration_;
    }
    drop(unplaced_, dropUnplaced, true);
    for (File& f : made) unplaced_.push_back(std::move(f));
    if (unplaced_.size() > kMostUnplaced + placed_.size() / 64) {
      relist(read, true);
    } else if (garbage_ > names_.size() / 2 + 4096) {
      compactNames();
    }
  }

  // Lists the directory from its start until the placed file `through` has been seen, and places
  // every unplaced file met on the way; those not met lie after it. Should the listing not be what
  // is held (a change not yet told), the whole directory is listed again instead, and false is
  // returned; else the indices the files were placed at are newlyPlaced().
  template <class Read>
  bool placeThrough(std::size_t through, Read&& read) {
    newlyPlaced_.clear();
    held::DirectoryReader dir(directory_);
    std::unordered_map<HeldNameView, std::size_t, HeldNameHash> waiting;  // unplaced, by name
    waiting.reserve(unplaced_.size());
    for (std::size_t u = 0; u < unplaced_.size(); ++u) waiting.emplace(held(unplaced_[u]), u);
    std::vector<std::pair<std::size_t, std::size_t>> inserts;  // (before placed index, unplaced)
    std::vector<bool> met(unplaced_.size(), false);
    std::size_t next = 0;
    bool seen = false;
    held::Listed entry;
    while (dir.open() && !seen && dir.next(entry)) {
      const HeldName listed(entry.name);
      if (next < placed_.size() && isEntry(placed_[next], listed, entry)) {
        seen = next == through;
        ++next;
        continue;
      }
      const auto found = waiting.find(listed);
      if (found == waiting.end() || !isEntry(unplaced_[found->second], listed, entry)) break;
      met[found->second] = true;
      inserts.emplace_back(next, found->second);
      waiting.erase(found);
    }
    if (!seen) {  // the listing is not what is held
      relist(read, true);
      return false;
    }
    // Merged in place from the back: only the files after the first one placed move, and room is
    // made for a few more at a time.
    const std::size_t old = placed_.size(), size = old + inserts.size();
    if (placed_.capacity() < size) placed_.reserve(size + size / 64 + 16);
    placed_.resize(size);
    prints_.resize(size);
    std::size_t to = size, from = old;
    for (std::size_t k = inserts.size(); k-- > 0;) {
      const auto& [before, u] = inserts[k];
      while (from > before) {
        --from;
        --to;
        placed_[to] = std::move(placed_[from]);
        prints_[to] = prints_[from];
      }
      --to;
      prints_[to] = printOf(held(unplaced_[u]));
      placed_[to] = std::move(unplaced_[u]);
    }
    for (std::size_t k = 0; k < inserts.size(); ++k) newlyPlaced_.push_back(inserts[k].first + k);
    if (!inserts.empty()) ++placedGeneration_;
    std::vector<std::size_t> placedNow;
    for (std::size_t u = 0; u < met.size(); ++u) {
      if (met[u]) placedNow.push_back(u);
    }
    drop(unplaced_, placedNow, false);
    return true;
  }

  // Where the last placeThrough that did not list again placed files, in increasing order.
  const std::vector<std::size_t>& newlyPlaced() const { return newlyPlaced_; }

  // Lists the whole directory again, every file in its place; files found with the same name and
  // inode keep their payloads, the rest are read.
  template <class Read>
  void relist(Read&& read, bool keep = true) {
    // Most files list where they did: each is first looked for where the last one was found.
    std::vector<bool> taken(keep ? placed_.size() : 0, false);
    std::size_t next = 0;
    // Made at the first file found apart.
    std::unordered_map<HeldNameView, Where, HeldNameHash> elsewhere;
    const auto lookUp = [&](const HeldName& listed,
                            const held::Listed& entry) -> std::optional<Where> {
      if (!keep) return std::nullopt;
      while (next < placed_.size() && taken[next]) ++next;
      if (next < placed_.size() && isEntry(placed_[next], listed, entry)) return Where{false, next};
      if (elsewhere.empty()) {
        elsewhere.reserve(placed_.size() + unplaced_.size());
        for (std::size_t i = 0; i < placed_.size(); ++i)
          elsewhere.emplace(held(placed_[i]), Where{false, i});
        for (std::size_t i = 0; i < unplaced_.size(); ++i)
          elsewhere.emplace(held(unplaced_[i]), Where{true, i});
      }
      const auto found = elsewhere.find(listed);
      if (found == elsewhere.end() || !isEntry(at(found->second), listed, entry)) {
        return std::nullopt;
      }
      if (!found->second.unplaced && taken[found->second.index]) return std::nullopt;
      return found->second;
    };
    // Held for long, so made to measure: the entries are counted first, so that the files and
    // their names take the room they need at once (growing only for entries made meanwhile),
    // with no copy at twice the size on the way.
    held::DirectoryReader dir(directory_);
    held::Listed entry;
    std::size_t count = 0, nameBytes = 0;
    while (dir.open() && dir.next(entry)) {
      ++count;
      nameBytes += HeldName(entry.name).view().bytes.size();
    }
    if (dir.open()) dir.rewind();
    std::vector<File> files;
    files.reserve(count);
    std::string names;
    names.reserve(nameBytes);
    std::string bytes;
    bool links = false;
    while (dir.open() && dir.next(entry)) {
      links = links || entry.link;
      File file;
      const HeldName listed(entry.name);
      const auto found = entry.link ? std::nullopt : lookUp(listed, entry);
      if (found) {
        file = std::move(placedOrUnplaced(*found));
        if (!found->unplaced) {
          taken[found->index] = true;
          if (found->index == next) ++next;
        }
      } else {
        file.link = entry.link;
        file.stamp.inode = entry.inode;
        refresh(dir.fd(), file, read, bytes, std::string(entry.name));
      }
      place(file, listed, names);
      files.push_back(std::move(file));
    }
    // Entries removed meanwhile leave room no file takes.
    if (files.capacity() > files.size() + files.size() / 8) files.shrink_to_fit();
    if (names.capacity() > names.size() + names.size() / 8) names.shrink_to_fit();
    placed_ = std::move(files);
    unplaced_.clear();
    names_ = std::move(names);
    garbage_ = 0;
    listed_ = true;
    links_ = links;
    prints_.resize(placed_.size());
    prints_.shrink_to_fit();
    for (std::size_t i = 0; i < placed_.size(); ++i) prints_[i] = printOf(held(placed_[i]));
    ++placedGeneration_;
  }

  // The file's bytes as they are now, its stamp and whether it changed lately; false when it
  // cannot be read.
  bool readNow(const File& file, std::string& bytes, FileStamp& stamp, bool& recent) const {
    held::DirectoryReader dir(directory_);
    return dir.open() && held::readFile(dir.fd(), name(file), bytes, stamp, recent);
  }
  // What a later read of the file found.
  void replace(Where w, FileStamp stamp, bool recent, Payload payload) {
    File& file = placedOrUnplaced(w);
    file.stamp = stamp;
    file.recent = recent;
    ++file.reads;
    file.payload = std::move(payload);
  }

 private:
  // Unplaced files beyond which the directory is listed again (plus one for every 64 placed).
  static constexpr std::size_t kMostUnplaced = 64;

  // Whether a listed entry is the held file: the same name and, for a file that is no link,
  // the same inode.
  bool isEntry(const File& file, const HeldName& listed, const held::Listed& entry) const {
    return held(file) == listed.view() && file.link == entry.link &&
           (entry.link || file.stamp.inode == entry.inode);
  }

  static std::uint8_t printOf(HeldNameView name) {
    std::uint64_t h = HeldNameHash{}(name);
    h ^= h >> 32;
    h ^= h >> 16;
    return static_cast<std::uint8_t>(h ^ (h >> 8));
  }

  HeldNameView held(const File& f) const {
    return {std::string_view(names_.data() + f.nameAt, f.nameLength), f.nameForm};
  }
  // Gives the file the held name `name`, kept at the end of `names`.
  static void place(File& file, HeldNameView name, std::string& names) {
    file.nameAt = static_cast<std::uint32_t>(names.size());
    file.nameLength = static_cast<std::uint8_t>(name.bytes.size());
    file.nameForm = name.form;
    names.append(name.bytes);
  }

  File& placedOrUnplaced(Where w) { return w.unplaced ? unplaced_[w.index] : placed_[w.index]; }

  // Reads the file again (by its own name unless told) and makes its payload.
  template <class Read>
  void refresh(int fd, File& file, Read& read, std::string& bytes, std::string fileName = {}) {
    if (fileName.empty()) fileName = name(file);
    FileStamp stamp = file.stamp;
    bool recent = true;
    const bool ok = held::readFile(fd, fileName, bytes, stamp, recent);
    file.stamp = stamp;
    file.recent = recent;
    ++file.reads;
    file.payload = read(ok ? &bytes : nullptr);
  }

  // Finds held files by the names a change told: one pass over the unplaced files and the placed
  // files' prints for each of a few names; for more, the names are indexed and looked for in one
  // such pass.
  class Finder {
   public:
    Finder(const HeldListing& listing, const std::set<std::string>& names) : listing_(listing) {
      if (names.size() <= 4) return;
      told_.reserve(names.size());
      for (const std::string& name : names) told_.emplace_back(name);
      index_.reserve(told_.size());
      for (const HeldName& name : told_) index_.emplace(name.view(), std::nullopt);
      // The placed files are looked up only where their prints are among the told ones'.
      std::vector<bool> told(std::size_t{1} << 8, false);
      for (const HeldName& name : told_) told[printOf(name.view())] = true;
      for (std::size_t i = 0; i < listing.prints_.size(); ++i) {
        if (!told[listing.prints_[i]]) continue;
        const auto found = index_.find(listing.held(listing.placed_[i]));
        if (found != index_.end()) found->second = Where{false, i};
      }
      for (std::size_t i = 0; i < listing.unplaced_.size(); ++i) {
        const auto found = index_.find(listing.held(listing.unplaced_[i]));
        if (found != index_.end()) found->second = Where{true, i};
      }
    }
    std::optional<Where> operator()(const HeldName& name) const {
      const HeldNameView n = name.view();
      if (!told_.empty()) {
        const auto found = index_.find(n);
        return found == index_.end() ? std::nullopt : found->second;
      }
      for (std::size_t i = 0; i < listing_.unplaced_.size(); ++i)
        if (listing_.held(listing_.unplaced_[i]) == n) return Where{true, i};
      const std::uint8_t print = printOf(n);
      const std::vector<std::uint8_t>& prints = listing_.prints_;
      for (std::size_t i = 0; i < prints.size(); ++i) {
        if (prints[i] == print && listing_.held(listing_.placed_[i]) == n) return Where{false, i};
      }
      return std::nullopt;
    }

   private:
    const HeldListing& listing_;
    std::vector<HeldName> told_;
    std::unordered_map<HeldNameView, std::optional<Where>, HeldNameHash> index_;
  };
  Finder finder(const std::set<std::string>& names) const { return Finder(*this, names); }

  // Removes the files at the indices `gone` (in increasing order); `forgotten`: their names are
  // no longer used. The files before the first one stay where they are.
  void drop(std::vector<File>& files, const std::vector<std::size_t>& gone, bool forgotten) {
    if (gone.empty()) return;
    std::size_t kept = gone.front(), next = 0;
    for (std::size_t i = gone.front(); i < files.size(); ++i) {
      if (next < gone.size() && gone[next] == i) {
        while (next < gone.size() && gone[next] == i) ++next;
        if (forgotten) garbage_ += files[i].nameLength;
        continue;
      }
      if (kept != i) files[kept] = std::move(files[i]);
      ++kept;
    }
    files.resize(kept);
  }

  void compactNames() {
    std::string names;
    names.reserve(names_.size() - garbage_);
    for (auto* files : {&placed_, &unplaced_}) {
      for (File& f : *files) place(f, held(f), names);
    }
    names_ = std::move(names);
    garbage_ = 0;
  }

  std::filesystem::path directory_;
  bool listed_ = false;
  std::vector<File> placed_;
  std::vector<File> unplaced_;
  std::string names_;        // every file's held name, one after another
  std::size_t garbage_ = 0;  // bytes of names_ that no file uses any more
  bool links_ = false;       // a symbolic link may be among the files
  std::uint64_t placedGeneration_ = 0;
  std::vector<std::size_t> refreshedPlaced_;
  std::vector<std::size_t> newlyPlaced_;
  // A byte's print of every placed file's name, beside it: a name is looked for among these
  // first, so that looking for one (a file just made, say) does not walk every file and name.
  std::vector<std::uint8_t> prints_;
};

}  // namespace orvane::store
