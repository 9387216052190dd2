#pragma once
// What a long-running host keeps of the store from one request to the next, so that a request
// reads what changed and not the whole store: per record directory, whatever its reader keeps
// (a HeldListing, say), with the changes told since that reader last looked; and values made
// from single files (the preferences, a design), made again only when the file's stamp moved.
//
// The host tells it what changed (noteEntries, noteDirectory, forgetAll) as its watch reports;
// the readers find it in the host environment. It is not safe to share between threads: the host
// uses it from one thread at a time.
#include <any>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "store/file_stamp.hpp"
#include "store/held_listing.hpp"

namespace orvane::store {

class HeldStore {
 public:
  // What a reader keeps of one directory.
  class Kept {
   public:
    virtual ~Kept() = default;
  };

  // --- what changed, as the host's watch tells it ---

  // Entries of `directory` (a name below the container) were written, made, removed or renamed.
  void noteEntries(std::string_view directory, const DirectoryChanges& changes);
  // Anything may have changed: everything kept is dropped.
  void forgetAll();

  // --- what readers use ---

  // What is kept of the directory `path` under `name`, made as `K(path)` when nothing is (or
  // what is, is of another type or for another path), and the changes told since the last call;
  // a new one comes with the directory itself noted as changed.
  template <class K>
  std::pair<K&, DirectoryChanges> directory(std::string_view name,
                                            const std::filesystem::path& path) {
    auto& slot = directories_[std::string(name)];
    K* kept = dynamic_cast<K*>(slot.kept.get());
    if (kept == nullptr || slot.path != path) {
      auto made = std::make_unique<K>(path);
      kept = made.get();
      slot.kept = std::move(made);
      slot.path = path;
      slot.pending = {};
      slot.pending.itself = true;
    }
    return {*kept, std::exchange(slot.pending, {})};
  }

  // The first json entry of the directory `path` in listing order (firstJSONFile), kept under
  // `name` and looked up again only when entries were made, removed or renamed there since.
  std::optional<std::filesystem::path> firstJSONFile(std::string_view name,
                                                     const std::filesystem::path& path);

  // The value of type T that `make()` gives from `file`, made again only when the file's stamp
  // (or its absence) has changed since, or it had changed too lately to trust the stamp
  // (isRecent). The stamp is taken before `make` runs, so that a change while it reads is seen
  // next time. Values of different types from one file are kept apart.
  template <class T, class Make>
  T fromFile(const std::filesystem::path& file, Make&& make) {
    bool recent = false;
    const std::optional<FileStamp> stamp = stampOf(file, recent);
    const auto ofFile = [&](const FileValue& v) {
      return v.file == file && v.value.type() == typeid(T);
    };
    for (const FileValue& v : files_) {
      if (ofFile(v) && v.stamp == stamp && !v.recent) return *std::any_cast<T>(&v.value);
    }
    T value = make();
    std::erase_if(files_, ofFile);
    if (files_.size() == kMostFiles) files_.pop_front();
    files_.push_back(FileValue{file, stamp, recent, value});
    return value;
  }

 private:
  // Files whose values are kept; the oldest goes first.
  static constexpr std::size_t kMostFiles = 8;
  // Names told for a directory beyond which it is read anew instead.
  static constexpr std::size_t kMostNames = 4096;

  static std::optional<FileStamp> stampOf(const std::filesystem::path& file, bool& recent);

  struct Directory {
    std::filesystem::path path;
    std::unique_ptr<Kept> kept;
    DirectoryChanges pending;
  };
  struct FileValue {
    std::filesystem::path file;
    std::optional<FileStamp> stamp;
    bool recent = false;
    std::any value;
  };
  std::map<std::string, Directory, std::less<>> directories_;
  std::deque<FileValue> files_;
};

}  // namespace orvane::store
