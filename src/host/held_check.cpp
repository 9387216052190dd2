#include "host/held_check.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "customizable/load_config_and_snapshot.hpp"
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

// Whether two verdicts read the same in the document (none: used).
bool sameVerdict(const Skip* a, const Skip* b) {
  if (!a || !b) return a == b;
  if (a == b) return true;
  records::JsonWriter wa, wb;
  writeFileVerdict(wa, "", a);
  writeFileVerdict(wb, "", b);
  return wa.text() == wb.text();
}

std::shared_ptr<const Skip> shared(std::optional<Skip> skip) {
  return skip ? std::make_shared<const Skip>(std::move(*skip)) : nullptr;
}

// Names a change told, looked up in their held form: a folder's files are walked without making
// a name of each.
class HeldNames {
 public:
  explicit HeldNames(const std::set<std::string>& names) {
    held_.reserve(names.size());
    for (const std::string& name : names) {
      if (name.size() <= 255) held_.emplace_back(name);
    }
    for (const store::HeldName& name : held_) views_.insert(name.view());
  }
  bool contains(store::HeldNameView name) const { return views_.contains(name); }

 private:
  std::vector<store::HeldName> held_;
  std::unordered_set<store::HeldNameView, store::HeldNameHash> views_;
};

bool namesThumbnails(std::string_view folder) {
  return folder == timelines::kFeedSummariesDirectory || folder == timelines::kFeedDirectory;
}

}  // namespace

struct HeldCheck::Folder {
  explicit Folder(std::string_view n) : name(n), files(std::make_shared<HeldFiles>()) {}

  // The files, to be changed: copied first when a document being read shares them.
  HeldFiles& changing() {
    if (files.use_count() > 1) files = std::make_shared<HeldFiles>(*files);
    return *files;
  }

  std::string name;
  bool listed = false;            // judged whole since the last time everything was forgotten
  bool relist = false;            // entries were made, removed or renamed since it was listed
  std::set<std::string> pending;  // entries named by a change since: judged again
  std::shared_ptr<HeldFiles> files;
  std::size_t links = 0;  // entries that are links, judged again each time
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
    allThumbnailsStale_ = true;
    staleThumbnails_.clear();
    return;
  }
  if (!allThumbnailsStale_) staleThumbnails_.insert(names.begin(), names.end());
  if (staleThumbnails_.size() > kMostPending) {
    allThumbnailsStale_ = true;
    staleThumbnails_.clear();
  }
}

void HeldCheck::noteDesigns(const std::set<std::string>& relinked, bool itself) {
  if (itself || !relinked.empty()) designsListed_ = false;
}

void HeldCheck::forgetAll() {
  for (auto& f : folders_) f->listed = false;
  designsListed_ = false;
  allThumbnailsStale_ = true;
  staleThumbnails_.clear();
  preferences_.reset();
}

bool HeldCheck::judge(const Folder& folder, HeldFiles& files, HeldFiles::File& file, bool known) {
  const fs::path path = group_.location.root / group_.id / folder.name / files.nameOf(file);
  FileJudgement judged = judgeFolderFile(folder.name, path);
  std::shared_ptr<const Skip> skipped = shared(std::move(judged.skipped));
  const bool names = !skipped && judged.thumbnail.has_value();
  std::shared_ptr<const Skip> thumbnailSkipped;
  if (names) thumbnailSkipped = shared(judgeThumbnail(group_, *judged.thumbnail));

  const bool sameThumbnail = known && file.namesThumbnail == names &&
                             (!names || files.thumbnailOf(file) == *judged.thumbnail);
  const bool changed =
      !known || !sameVerdict(files.reason(file.skip), skipped.get()) || !sameThumbnail ||
      (names && !sameVerdict(files.reason(file.thumbnailSkip), thumbnailSkipped.get()));
  if (known) {
    (file.skip == HeldFiles::kUsed ? files.used : files.skipped) -= 1;
    if (file.namesThumbnail && file.thumbnailSkip != HeldFiles::kUsed) files.thumbnailsSkipped -= 1;
    files.drop(file.skip);
    files.drop(file.thumbnailSkip);
  }
  (skipped ? files.skipped : files.used) += 1;
  file.skip = files.keep(std::move(skipped));
  file.thumbnailSkip = HeldFiles::kUsed;
  if (names) {
    if (!sameThumbnail) {
      if (known && file.namesThumbnail) files.garbage += file.thumbnailLength;
      files.setThumbnail(file, *judged.thumbnail);
    }
    if (thumbnailSkipped) files.thumbnailsSkipped += 1;
    file.thumbnailSkip = files.keep(std::move(thumbnailSkipped));
  } else if (known && file.namesThumbnail) {
    files.garbage += file.thumbnailLength;
  }
  file.namesThumbnail = names;
  return changed;
}

// Lists the folder again. An entry found under a name it had keeps its verdict unless a change
// named it, or it is a link (what a link points at may change without a word from the folder).
bool HeldCheck::relist(Folder& folder) {
  const fs::path directory = group_.location.root / group_.id / folder.name;
  const HeldFiles& old = *folder.files;
  // The files held, by name: indices in name order, looked up by halving.
  std::vector<std::uint32_t> byName(old.files.size());
  for (std::size_t i = 0; i < byName.size(); ++i) byName[i] = static_cast<std::uint32_t>(i);
  const auto nameAt = [&](std::uint32_t i) { return old.heldName(old.files[i]); };
  std::sort(byName.begin(), byName.end(),
            [&](std::uint32_t a, std::uint32_t b) { return nameAt(a) < nameAt(b); });
  const auto heldAs = [&](store::HeldNameView name) -> std::optional<std::uint32_t> {
    const auto found = std::lower_bound(
        byName.begin(), byName.end(), name,
        [&](std::uint32_t i, store::HeldNameView wanted) { return nameAt(i) < wanted; });
    if (found == byName.end() || nameAt(*found) != name) return std::nullopt;
    return *found;
  };

  // Made anew, as a document being read may share the old one.
  auto files = std::make_shared<HeldFiles>();
  files->files.reserve(old.files.size());
  files->pool.reserve(old.pool.size() - old.garbage);
  std::vector<std::pair<std::size_t, bool>> toJudge;  // index, whether it holds a verdict
  bool changed = false;
  std::size_t links = 0;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name(entry->d_name);
      if (!store::hasJSONExtension(name)) continue;
      const bool link = entry->d_type == DT_LNK;
      const std::size_t at = files->files.size();
      const store::HeldName held(name);
      changed = changed || at >= old.files.size() || old.heldName(old.files[at]) != held.view();
      HeldFiles::File file;
      const std::optional<std::uint32_t> found = heldAs(held);
      const bool known = found.has_value();
      if (known) {
        const HeldFiles::File& was = old.files[*found];
        file = was;
        file.skip = files->keep(was.skip == HeldFiles::kUsed ? nullptr : old.reasons[was.skip - 1]);
        file.thumbnailSkip = files->keep(
            was.thumbnailSkip == HeldFiles::kUsed ? nullptr : old.reasons[was.thumbnailSkip - 1]);
        (file.skip == HeldFiles::kUsed ? files->used : files->skipped) += 1;
        if (file.namesThumbnail) {
          if (file.thumbnailSkip != HeldFiles::kUsed) files->thumbnailsSkipped += 1;
          files->setThumbnail(file, old.heldThumbnail(was));
        }
      }
      file.link = link;
      links += link ? 1 : 0;
      files->setName(file, held.view());
      const bool keep = known && folder.listed && !link && !old.files[*found].link &&
                        !folder.pending.contains(std::string(name));
      if (!keep) toJudge.emplace_back(at, known);
      files->files.push_back(file);
    }
    ::closedir(dir);
  }
  changed = changed || files->files.size() != old.files.size();
  // Judged once the pool holds every name, since judging appends to it.
  for (const auto& [at, known] : toJudge) {
    changed = judge(folder, *files, files->files[at], known) || changed;
  }
  // Held for long: no room beyond what it holds.
  files->files.shrink_to_fit();
  files->pool.shrink_to_fit();
  folder.files = std::move(files);
  folder.links = links;
  folder.listed = true;
  folder.relist = false;
  folder.pending.clear();
  return changed;
}

bool HeldCheck::bringUpToDate(Folder& folder, bool containerExists) {
  if (!containerExists) {
    const bool changed = !folder.files->files.empty();
    if (changed) folder.files = std::make_shared<HeldFiles>();
    folder.links = 0;
    folder.listed = false;
    folder.pending.clear();
    return changed;
  }
  if (!folder.listed || folder.relist) return relist(folder);
  bool changed = false;
  if (!folder.pending.empty() || folder.links > 0) {
    HeldFiles& files = folder.changing();
    const HeldNames pending(folder.pending);
    for (HeldFiles::File& file : files.files) {
      if (file.link || pending.contains(files.heldName(file))) {
        changed = judge(folder, files, file, true) || changed;
      }
    }
  }
  folder.pending.clear();
  // Names of thumbnails judged again pile up in the pool: made anew when they outweigh the rest.
  HeldFiles& held = *folder.files;
  if (held.garbage > held.pool.size() / 2 + 65536) {
    HeldFiles& files = folder.changing();
    std::string pool;
    pool.reserve(files.pool.size() - files.garbage);
    for (HeldFiles::File& file : files.files) {
      const std::string_view name = files.heldName(file).bytes;
      file.nameAt = static_cast<std::uint32_t>(pool.size());
      pool.append(name);
      if (file.namesThumbnail) {
        const std::string_view thumbnail = files.heldThumbnail(file).bytes;
        file.thumbnailAt = static_cast<std::uint32_t>(pool.size());
        pool.append(thumbnail);
      }
    }
    files.pool = std::move(pool);
    files.garbage = 0;
  }
  return changed;
}

// The thumbnails a change named, judged again for every used item that names them.
bool HeldCheck::rejudgeThumbnails() {
  bool changed = false;
  if (allThumbnailsStale_ || !staleThumbnails_.empty()) {
    const HeldNames named(staleThumbnails_);
    for (auto& folder : folders_) {
      if (!namesThumbnails(folder->name)) continue;
      const auto stale = [&](const HeldFiles& files, const HeldFiles::File& file) {
        return file.namesThumbnail &&
               (allThumbnailsStale_ || named.contains(files.heldThumbnail(file)));
      };
      const HeldFiles& now = *folder->files;
      if (std::none_of(now.files.begin(), now.files.end(),
                       [&](const HeldFiles::File& f) { return stale(now, f); })) {
        continue;
      }
      HeldFiles& files = folder->changing();
      for (HeldFiles::File& file : files.files) {
        if (!stale(files, file)) continue;
        std::shared_ptr<const Skip> why = shared(judgeThumbnail(group_, files.thumbnailOf(file)));
        if (sameVerdict(files.reason(file.thumbnailSkip), why.get())) continue;
        changed = true;
        if (file.thumbnailSkip != HeldFiles::kUsed) files.thumbnailsSkipped -= 1;
        if (why) files.thumbnailsSkipped += 1;
        files.drop(file.thumbnailSkip);
        file.thumbnailSkip = files.keep(std::move(why));
      }
    }
  }
  allThumbnailsStale_ = false;
  staleThumbnails_.clear();
  return changed;
}

bool HeldCheck::relistDesigns(bool containerExists) {
  if (designsListed_ && containerExists) return false;
  auto designs = std::make_shared<HeldFiles>();
  if (containerExists) {
    const fs::path folder =
        group_.location.root / group_.id / customizable::kWidgetConfigsDirectory;
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!store::hasJSONExtension(name)) continue;
        designs->files.emplace_back();
        designs->setName(designs->files.back(), name);
      }
      ::closedir(dir);
    }
  }
  designs->files.shrink_to_fit();
  designs->pool.shrink_to_fit();
  const HeldFiles& old = designs_ ? *designs_ : *designs;
  bool changed = old.files.size() != designs->files.size();
  for (std::size_t i = 0; !changed && i < old.files.size(); ++i) {
    changed = old.heldName(old.files[i]) != designs->heldName(designs->files[i]);
  }
  designs_ = std::move(designs);
  designsListed_ = containerExists;
  return changed;
}

std::uint64_t HeldCheck::update() {
  // The places, looked at anew: a few files.
  StoreReport report = checkStore(group_, 0);
  // The design: its folder's names as held, the design read and its snapshot looked at anew.
  bool changed = relistDesigns(report.container.exists);
  report.design.emplace();
  if (!designs_->files.empty()) {
    checkDesignFile(report.container.path, designs_->nameOf(designs_->files.front()),
                    *report.design);
  }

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
    changed = bringUpToDate(*folder, report.container.exists) || changed;
    FolderReport shown{folder->name, false, true, {}};
    shown.exists =
        report.container.exists && isDirectory(group_.location.root / group_.id / folder->name);
    const HeldFiles& files = *folder->files;
    if (folder->name == timelines::kFeedDirectory) shown.read = !summariesYield;
    if (folder->name == timelines::kFeedSummariesDirectory) summariesYield = files.used > 0;
    report.folders.push_back(std::move(shown));
  }
  changed = rejudgeThumbnails() || changed;
  for (const auto& folder : folders_) {
    skipped += folder->files->skipped;
    if (namesThumbnails(folder->name)) skipped += folder->files->thumbnailsSkipped;
  }

  // The rest of the document, with the places its files and thumbnails go: written first only to
  // be compared with the one held, as it is written, and kept only when it differs.
  std::size_t written = 0;
  bool same = frame_ != nullptr;
  std::string frame;
  bool keep = false;  // the second time: the text kept
  std::vector<std::size_t> gaps;
  const auto write = [&] {
    written = 0;
    gaps.clear();
    records::JsonWriter w([&](std::string_view piece) {
      if (keep) {
        frame.append(piece);
      } else if (same && (written + piece.size() > frame_->size() ||
                          frame_->compare(written, piece.size(), piece) != 0)) {
        same = false;
      }
      written += piece.size();
    });
    KeptFiles kept;
    kept.skipped = skipped;
    kept.folderFiles = [&](records::JsonWriter& out, std::size_t) {
      gaps.push_back(written + out.text().size());
    };
    kept.unusedDesigns = [&](records::JsonWriter& out) {
      gaps.push_back(written + out.text().size());
    };
    kept.thumbnails = [&](records::JsonWriter& out) {
      gaps.push_back(written + out.text().size());
    };
    writeCheckJSON(w, report, kept);
    w.flush();
  };
  write();
  same = same && written == frame_->size() && gaps == gaps_;
  if (changed || !same) ++generation_;
  if (!same) {
    frame.reserve(written);
    keep = true;
    write();
    frame_ = std::make_shared<const std::string>(std::move(frame));
    gaps_ = std::move(gaps);
  }
  return generation_;
}

std::shared_ptr<const StoreDocument> HeldCheck::document() const {
  std::vector<StoreDocument::Folder> folders;
  std::vector<std::size_t> thumbnailFolders;
  for (const auto& folder : folders_) {
    if (namesThumbnails(folder->name)) thumbnailFolders.push_back(folders.size());
    folders.push_back({folder->name, folder->files});
  }
  return std::make_shared<const StoreDocument>(
      frame_ ? frame_ : std::make_shared<const std::string>(), gaps_, std::move(folders), designs_,
      std::move(thumbnailFolders));
}

std::string HeldCheck::documentText() {
  update();
  return document()->whole();
}

}  // namespace orvane::host
