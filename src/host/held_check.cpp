#include "host/held_check.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "host/check_output.hpp"
#include "records/json_writer.hpp"
#include "store/files.hpp"
#include "timelines/feed_highlights.hpp"

namespace orvane::host {
namespace {

namespace fs = std::filesystem;

// Names told for a folder beyond which it is judged anew instead.
constexpr std::size_t kMostPending = 4096;

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// The stamp of a file, none when it cannot be looked at; `recent` when it changed too lately for
// its stamp to be trusted.
std::optional<store::FileStamp> stampOf(const fs::path& file, bool& recent) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  recent = recent || store::isRecent(st);
  return store::stampOf(st);
}

}  // namespace

// One record folder: its json entries in listing order, each with its verdict and, for a feed
// item that is used, the thumbnail it names. Names live one after another in `pool`.
struct HeldCheck::Folder {
  struct File {
    std::uint32_t nameAt = 0;
    std::uint32_t thumbnailAt = 0;
    std::uint32_t thumbnailLength = 0;
    std::uint8_t nameLength = 0;
    bool link = false;
    bool namesThumbnail = false;
    std::unique_ptr<Skip> skipped;  // none: used
  };

  explicit Folder(std::string_view n) : name(n) {}

  std::string_view nameOf(const File& f) const { return {pool.data() + f.nameAt, f.nameLength}; }
  std::string_view thumbnailOf(const File& f) const {
    return {pool.data() + f.thumbnailAt, f.thumbnailLength};
  }

  // Reads and decodes the entry `entry` of `directory` and keeps what was found.
  void judge(File& file, const fs::path& directory, std::string_view entry) {
    FileJudgement judged = judgeFolderFile(name, directory / entry);
    if (file.namesThumbnail) garbage += file.thumbnailLength;
    file.skipped = judged.skipped ? std::make_unique<Skip>(std::move(*judged.skipped)) : nullptr;
    file.namesThumbnail = judged.thumbnail.has_value();
    if (judged.thumbnail) {
      file.thumbnailAt = static_cast<std::uint32_t>(pool.size());
      file.thumbnailLength = static_cast<std::uint32_t>(judged.thumbnail->size());
      pool.append(*judged.thumbnail);
    }
  }

  std::string name;
  bool listed = false;            // judged whole since the last time everything was forgotten
  bool relist = false;            // entries were made, removed or renamed since it was listed
  std::set<std::string> pending;  // entries named by a change since: judged again
  std::vector<File> files;
  std::string pool;
  std::size_t garbage = 0;  // bytes of the pool no file uses any more
};

HeldCheck::HeldCheck(store::AppGroup group) : group_(std::move(group)) {
  for (const std::string_view folder : recordFolders()) {
    folders_.push_back(std::make_unique<Folder>(folder));
  }
}

HeldCheck::~HeldCheck() = default;

void HeldCheck::noteEntries(std::string_view folder, const std::set<std::string>& names,
                            const std::set<std::string>& relinked, bool itself) {
  for (auto& f : folders_) {
    if (f->name != folder) continue;
    if (itself) f->listed = false;
    if (!relinked.empty()) f->relist = true;
    f->pending.insert(names.begin(), names.end());
    if (f->pending.size() > kMostPending) f->listed = false;
  }
}

void HeldCheck::noteThumbnails(const std::set<std::string>& names, bool itself) {
  if (itself) {
    thumbnails_.clear();
    return;
  }
  for (const std::string& name : names) thumbnails_.erase(name);
}

void HeldCheck::forgetAll() {
  for (auto& f : folders_) f->listed = false;
  thumbnails_.clear();
  preferences_.reset();
}

void HeldCheck::bringUpToDate(Folder& folder, bool containerExists) {
  const fs::path directory = group_.location.root / group_.id / folder.name;
  if (!containerExists) {
    folder.files.clear();
    folder.pool.clear();
    folder.garbage = 0;
    folder.listed = false;
    folder.pending.clear();
    return;
  }
  if (!folder.listed || folder.relist) {
    // Listed again; an entry found under a name it had keeps its verdict unless a change named
    // it, or it is a link (what a link points at may change without a word from the folder).
    std::unordered_map<std::string_view, std::size_t> held;
    if (folder.listed) {
      held.reserve(folder.files.size());
      for (std::size_t i = 0; i < folder.files.size(); ++i) {
        held.emplace(folder.nameOf(folder.files[i]), i);
      }
    }
    std::vector<Folder::File> files;
    std::vector<bool> fresh;  // to be judged
    std::string pool;
    if (DIR* dir = ::opendir(directory.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!store::hasJSONExtension(name)) continue;
        const bool link = entry->d_type == DT_LNK;
        Folder::File file;
        const auto found = held.find(name);
        const bool keep = found != held.end() && !link && !folder.files[found->second].link &&
                          !folder.pending.contains(std::string(name));
        if (keep) {
          file = std::move(folder.files[found->second]);
          if (file.namesThumbnail) {
            const std::string_view thumbnail = folder.thumbnailOf(file);
            file.thumbnailAt = static_cast<std::uint32_t>(pool.size());
            pool.append(thumbnail);
          }
        }
        file.link = link;
        file.nameAt = static_cast<std::uint32_t>(pool.size());
        file.nameLength = static_cast<std::uint8_t>(name.size());
        pool.append(name);
        files.push_back(std::move(file));
        fresh.push_back(!keep);
      }
      ::closedir(dir);
    }
    folder.pool = std::move(pool);
    folder.garbage = 0;
    folder.files = std::move(files);
    // Judged once the pool holds every name, since judging appends to it.
    for (std::size_t i = 0; i < folder.files.size(); ++i) {
      Folder::File& file = folder.files[i];
      if (!fresh[i]) continue;
      file.namesThumbnail = false;
      folder.judge(file, directory, std::string(folder.nameOf(file)));
    }
    folder.listed = true;
    folder.relist = false;
    folder.pending.clear();
    return;
  }
  for (const std::string& name : folder.pending) {
    for (Folder::File& file : folder.files) {
      if (folder.nameOf(file) == name) {
        folder.judge(file, directory, std::string(folder.nameOf(file)));
        break;
      }
    }
  }
  folder.pending.clear();
  for (Folder::File& file : folder.files) {
    if (file.link) folder.judge(file, directory, std::string(folder.nameOf(file)));
  }
  // Names of thumbnails judged again pile up in the pool: made anew when they outweigh the rest.
  if (folder.garbage > folder.pool.size() / 2 + 65536) {
    std::string pool;
    pool.reserve(folder.pool.size() - folder.garbage);
    for (Folder::File& file : folder.files) {
      const std::string_view name = folder.nameOf(file);
      file.nameAt = static_cast<std::uint32_t>(pool.size());
      pool.append(name);
      if (file.namesThumbnail) {
        const std::string_view thumbnail = folder.thumbnailOf(file);
        file.thumbnailAt = static_cast<std::uint32_t>(pool.size());
        pool.append(thumbnail);
      }
    }
    folder.pool = std::move(pool);
    folder.garbage = 0;
  }
}

const Skip* HeldCheck::thumbnailVerdict(std::string_view name) {
  auto found = thumbnails_.find(std::string(name));
  if (found == thumbnails_.end()) {
    std::optional<Skip> skipped = judgeThumbnail(group_, name);
    Thumbnail t;
    if (skipped) t.skipped = std::make_unique<Skip>(std::move(*skipped));
    found = thumbnails_.emplace(std::string(name), std::move(t)).first;
  }
  return found->second.skipped.get();
}

std::string HeldCheck::document() {
  // The places and the design, looked at anew: a few files.
  StoreReport report = checkStore(group_, kDesign);

  // The preferences, judged again when the file read for them changed.
  bool recent = false;
  const auto suite = stampOf(report.suite.path, recent);
  const auto standard = stampOf(report.standardDefaults.path, recent);
  if (!preferences_ || preferencesRecent_ || suite != suiteStamp_ || standard != standardStamp_) {
    preferences_ = checkStore(group_, kAgentSessions | kPipelines).preferences;
    suiteStamp_ = suite;
    standardStamp_ = standard;
    preferencesRecent_ = recent;
  }
  report.preferences = *preferences_;

  std::size_t skipped = 0;
  bool summariesYield = false;
  for (auto& folder : folders_) {
    bringUpToDate(*folder, report.container.exists);
    FolderReport shown{folder->name, false, true, {}};
    shown.exists =
        report.container.exists && isDirectory(group_.location.root / group_.id / folder->name);
    bool yields = false;
    for (const Folder::File& file : folder->files) {
      yields = yields || !file.skipped;
      skipped += file.skipped ? 1 : 0;
    }
    if (folder->name == timelines::kFeedDirectory) shown.read = !summariesYield;
    if (folder->name == timelines::kFeedSummariesDirectory) summariesYield = yields;
    report.folders.push_back(std::move(shown));
  }

  // The thumbnails the used feed items name, in the order of their items.
  struct Named {
    const Folder* folder;
    const Folder::File* file;
    const Skip* skipped;
  };
  std::vector<Named> named;
  for (const auto& folder : folders_) {
    if (folder->name != timelines::kFeedSummariesDirectory &&
        folder->name != timelines::kFeedDirectory) {
      continue;
    }
    for (const Folder::File& file : folder->files) {
      if (file.skipped || !file.namesThumbnail) continue;
      const Skip* why = thumbnailVerdict(folder->thumbnailOf(file));
      skipped += why ? 1 : 0;
      named.push_back({folder.get(), &file, why});
    }
  }

  KeptFiles kept;
  kept.skipped = skipped;
  kept.folderFiles = [&](records::JsonWriter& w, std::size_t i) {
    const Folder& folder = *folders_[i];
    for (const Folder::File& file : folder.files) {
      writeFileVerdict(w, folder.nameOf(file), file.skipped.get());
    }
  };
  kept.thumbnails = [&](records::JsonWriter& w) {
    std::string item;
    for (const Named& n : named) {
      item.assign(n.folder->name).append("/").append(n.folder->nameOf(*n.file));
      writeFileVerdict(w, n.folder->thumbnailOf(*n.file), n.skipped, &item);
    }
  };
  records::JsonWriter w;
  writeCheckJSON(w, report, kept);
  return w.take();
}

}  // namespace orvane::host
