/*
 * Examines a widget store and reports, for each preference key, record file, thumbnail and design,
 * whether it is used or why it is skipped. checkStore drives the work: it records where the store
 * lies, then follows the bits of the parts mask to the checks for each kind of data. The files go
 * through readRecord, which either yields a decoded record or fills in a Skip. Problems in the
 * data are gathered in the report rather than thrown, so one bad file does not stop the rest.
 */
#include "host/store_check.hpp"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "customizable/load_config_and_snapshot.hpp"
#include "customizable/widget_entry.hpp"
#include "host/decode_text.hpp"
#include "host/host_text.hpp"
#include "records/records.hpp"
#include "store/store.hpp"
#include "timelines/record_readers.hpp"
#include "timelines/timelines.hpp"
#include "views/feed_thumbnail.hpp"

namespace orvane::host {
namespace {

namespace fs = std::filesystem;

// The most folders of the store root named when the group has no container.
constexpr std::size_t kFoldersNamed = 5;

// The error_code overload makes a missing or unreachable path simply false instead of an
// exception.
bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}
// Only existence is tested, so a folder at this path counts too; an error counts as not there.
bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// A skip told in English for reports to programs and in the person's language for people: the
// English text, with "%@" filled by the words.
Skip skipFor(std::string problem, std::string_view english,
             const std::vector<std::string>& words = {}) {
  // The words are copied into the argument type interpolate takes, since the English text is
  // filled in here directly while tr takes the strings themselves. The first field is a fixed code
  // that other code compares, so it is never translated.
  std::vector<views::LocalizedArgument> args(words.begin(), words.end());
  return {std::move(problem), views::interpolate(english, args), tr(english, words), std::nullopt};
}

Skip fileSkip(store::FileProblem problem, int openError) {
  switch (problem) {
    case store::FileProblem::cannotOpen:
      // A file that is not there gets the code "missing" rather than "cannotOpen". checkDesignFile
      // compares against that code to tell an absent snapshot from a broken one.
      if (openError == ENOENT) return skipFor("missing", "missing");
      // TRANSLATORS: the system's reason, such as "Permission denied".
      return skipFor("cannotOpen", "cannot be opened: %@", {std::strerror(openError)});
    case store::FileProblem::notRegularFile:
      return skipFor("notRegularFile", "not a regular file");
    case store::FileProblem::tooLarge:
      return skipFor("tooLarge", "larger than 64 MiB");
    case store::FileProblem::readFailed:
    case store::FileProblem::none:
      break;
  }
  return skipFor("readFailed", "a read failed");
}

Skip decodeSkip(records::DecodeError why) {
  // The three texts are taken from the error before it is moved into the skip, so the move has to
  // stay last.
  Skip skip{std::string(records::problemName(why.problem)), records::describe(why), decodeText(why),
            std::nullopt};
  skip.decode = std::move(why);
  return skip;
}

// Reads one file and decodes it as a T, as the widgets do; the record, or why it is skipped.
template <class T>
std::optional<T> readRecord(const fs::path& file, const records::CodingOptions& options,
                            std::optional<Skip>& skipped) {
  // Exactly one outcome is set: a record is returned and skipped is left alone, or nothing is
  // returned and skipped holds the reason. Callers depend on this when they dereference skipped
  // after a failure.
  std::string bytes;
  int openError = 0;
  if (const auto problem = store::readFileExplained(file, bytes, openError);
      problem != store::FileProblem::none) {
    skipped = fileSkip(problem, openError);
    return std::nullopt;
  }
  records::JsonReader reader;
  records::DecodeError why;
  auto record = reader.decode<T>(bytes, options, why);
  if (!record) skipped = decodeSkip(std::move(why));
  return record;
}

// Every json file of a container folder, in listing order, each judged by judgeFolderFile;
// `used(file, judgement)` is called for each one that is used.
template <class Used>
FolderReport checkFolder(const std::optional<fs::path>& container, std::string_view folder,
                         Used&& used) {
  FolderReport report{std::string(folder), false, true, {}};
  if (!container) return report;
  const fs::path directory = *container / folder;
  report.exists = isDirectory(directory);
  for (const fs::path& file : store::listJSONFiles(directory)) {
    FileJudgement judged = judgeFolderFile(folder, file);
    FileVerdict verdict{file.filename().string(), std::move(judged.skipped)};
    // The callback must run before the next line, which moves the verdict and with it the file
    // name the callback is given.
    if (!verdict.skipped) used(verdict.file, judged);
    report.files.push_back(std::move(verdict));
  }
  return report;
}

template <class T>
KeyReport checkKey(const store::AppGroup& group, std::string_view key) {
  using Found = store::ValueFound;
  KeyReport report;
  report.key = key;
  const store::DefaultsLookup found = store::lookUpDefaultsData(group, key);
  // A key can be absent in two ways: there is no preferences file, or the file lacks the key.
  // Neither is a problem to report, unlike a file that exists but cannot be read.
  if (found.fileProblem == store::FileProblem::cannotOpen && found.openError == ENOENT) {
    report.verdict = KeyReport::Verdict::absent;  // no preferences at all
    return report;
  }
  // From here on a skip is the assumed verdict, so the branches that only fill in a reason can
  // return without setting it.
  report.verdict = KeyReport::Verdict::skipped;
  if (found.fileProblem != store::FileProblem::none) {
    Skip skip = fileSkip(found.fileProblem, found.openError);
    // The English message and the translated text are each wrapped in their own language, so
    // neither ends up with a half in the other.
    skip.message = "the preferences file is unreadable: " + skip.message;
    skip.text = tr("the preferences file is unreadable: %@", {skip.text});
    report.skipped = std::move(skip);
    return report;
  }
  switch (found.found) {
    case Found::notAPropertyList:
      report.skipped = skipFor("notAPropertyList",
                               "the preferences file is not a property list with a dictionary "
                               "at the top");
      return report;
    case Found::noSuchKey:
      report.verdict = KeyReport::Verdict::absent;
      return report;
    // The key exists but holds another type than data, such as a string; the type found is
    // reported instead of a skip reason.
    case Found::otherValue:
      report.verdict = KeyReport::Verdict::notData;
      report.valueType = found.valueType;
      return report;
    case Found::dataValue:
      break;
  }
  records::DecodeError why;
  // The stored data is decoded to count its records, so a key counts as used only when the
  // decoding succeeds.
  if (const auto count = timelines::countRecordsIn<T>(*found.data, why)) {
    report.verdict = KeyReport::Verdict::used;
    report.records = *count;
  } else {
    report.skipped = decodeSkip(std::move(why));
  }
  return report;
}

Skip thumbnailSkip(const views::ThumbnailLoad& load, std::string_view name) {
  using Problem = views::ThumbnailLoad::Problem;
  switch (load.problem) {
    case Problem::notPlainName:
      return skipFor("notPlainName", "\"%@\" is not a plain file name", {std::string(name)});
    case Problem::unreadable:
      return fileSkip(load.fileProblem, load.openError);
    case Problem::notAnImage:
      return skipFor("notAnImage", "not an image the decoder reads");
    // Without a container there is nowhere for the thumbnail to be, so it is reported as missing
    // like a file that is not there.
    case Problem::noContainer:
    case Problem::none:
      break;
  }
  return skipFor("missing", "missing");
}

DesignReport checkDesign(const std::optional<fs::path>& container) {
  DesignReport report;
  if (!container) return report;
  // Names only, in listing order: a folder of many designs is listed without a path for each.
  const fs::path folder = *container / customizable::kWidgetConfigsDirectory;
  std::optional<std::string> first;
  // A folder that cannot be opened is treated like one without designs: the report stays empty.
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name(entry->d_name);
      if (!store::hasJSONExtension(name)) continue;
      // The first JSON name that readdir returns is the design and the others are unused, with no
      // sorting. If the folder yields b.json, a.json, c.json, then b.json is checked and the other
      // two are listed. Names are copied because the next readdir may overwrite the entry they
      // point into.
      if (!first) {
        first.emplace(name);
      } else {
        report.unused.emplace_back(name);
      }
    }
    ::closedir(dir);
  }
  if (!first) return report;
  checkDesignFile(*container, *first, report);
  return report;
}

}  // namespace

// The summaries come before the full feed, the same order in which checkStore goes through them.
std::vector<std::string_view> recordFolders(std::uint8_t parts) {
  std::vector<std::string_view> folders;
  if (parts & kFeed) {
    folders.push_back(timelines::kFeedSummariesDirectory);
    folders.push_back(timelines::kFeedDirectory);
  }
  if (parts & kNewsDigests) folders.push_back(timelines::kNewsDigestDirectory);
  if (parts & kToDo) folders.push_back(timelines::kToDoDirectory);
  return folders;
}

// The folder's name alone decides which record type a file must decode as, and a name matching
// neither the feed folders nor the digests is read as to-do projects. A new record folder
// therefore needs its own branch here.
FileJudgement judgeFolderFile(std::string_view folder, const fs::path& file) {
  FileJudgement judged;
  const records::CodingOptions& options = timelines::kRecordDirectoryDates;
  if (folder == timelines::kFeedSummariesDirectory || folder == timelines::kFeedDirectory) {
    if (auto item = readRecord<records::FeedItemMock>(file, options, judged.skipped)) {
      // Only feed items name a thumbnail; it stays unset for the other types and for an item that
      // fails to decode.
      judged.thumbnail = std::move(item->thumbnailFileName);
    }
  } else if (folder == timelines::kNewsDigestDirectory) {
    readRecord<records::NewsDigestItemMock>(file, options, judged.skipped);
  } else {
    readRecord<records::ToDoProjectMock>(file, options, judged.skipped);
  }
  return judged;
}

std::optional<Skip> judgeThumbnail(const store::AppGroup& group, std::string_view name) {
  const views::ThumbnailLoad load = views::loadFeedThumbnailExplained(name, group);
  if (load.problem == views::ThumbnailLoad::Problem::none) return std::nullopt;
  return thumbnailSkip(load, name);
}

// Counts things that are present but unusable, so an absent key and a missing snapshot add
// nothing. A key holding a non-data value, two undecodable files and a missing snapshot give 3.
std::size_t StoreReport::skipped() const {
  std::size_t n = 0;
  for (const KeyReport& key : preferences) {
    if (key.verdict == KeyReport::Verdict::skipped || key.verdict == KeyReport::Verdict::notData) {
      ++n;
    }
  }
  for (const FolderReport& folder : folders) {
    for (const FileVerdict& file : folder.files) n += file.skipped ? 1 : 0;
  }
  if (design) {
    n += design->design && design->design->skipped ? 1 : 0;
    n += design->snapshot == DesignReport::Snapshot::skipped ? 1 : 0;
  }
  for (const ThumbnailReport& thumbnail : thumbnails) n += thumbnail.skipped ? 1 : 0;
  return n;
}

std::uint8_t partsReadBy(std::string_view kind) {
  if (kind == "AgentStatusWidget") return kAgentSessions;
  if (kind == "FeedHighlightsWidget") return kFeed;
  if (kind == "NewsDigestWidget") return kNewsDigests;
  if (kind == "PipelineTriggerWidget") return kPipelines;
  if (kind == "ToDoFocusWidget") return kToDo;
  if (kind == "CustomizableWidget") return kDesign;
  // An unknown kind reads no part, and a mask of 0 makes checkStore report the locations only.
  return 0;
}

void checkDesignFile(const fs::path& container, const std::string& first, DesignReport& report) {
  // The widget reads the first in listing order only (firstJSONFile).
  const fs::path folder = container / customizable::kWidgetConfigsDirectory;
  FileVerdict design{first, std::nullopt};
  const records::CodingOptions options{customizable::kWidgetFileDates};
  const auto config =
      readRecord<customizable::CustomizableWidgetConfig>(folder / first, options, design.skipped);
  report.design = std::move(design);
  if (!config) return;
  // The snapshot is found through the id inside the design, not through the design's file name. A
  // design file a.json with id "x" leads to x.json. If the design does not decode there is no id,
  // and the snapshot is left unjudged.
  report.snapshotFile = config->id + ".json";
  // The id becomes part of a path below, so one with a separator could lead outside the snapshots
  // folder; it has to be refused before that path is used.
  if (!store::isPlainPathComponent(config->id)) {
    report.snapshot = DesignReport::Snapshot::skipped;
    report.snapshotSkipped =
        skipFor("notPlainName", "the design's id \"%@\" is not a plain file name", {config->id});
    return;
  }
  const fs::path file = container / customizable::kWidgetSnapshotsDirectory / report.snapshotFile;
  std::optional<Skip> skipped;
  if (readRecord<customizable::CustomizableWidgetSnapshot>(file, options, skipped)) {
    report.snapshot = DesignReport::Snapshot::used;
  } else if (skipped->problem == "missing") {
    report.snapshot = DesignReport::Snapshot::missing;
  } else {
    report.snapshot = DesignReport::Snapshot::skipped;
    report.snapshotSkipped = std::move(skipped);
  }
}

StoreReport checkStore(const store::AppGroup& group, std::uint8_t parts) {
  StoreReport report;
  report.appGroup = group.id;
  report.root = {group.location.root, isDirectory(group.location.root)};
  const auto container = store::sharedContainerURL(group);
  // The expected paths are filled in even when the container does not exist, so the report can
  // show where it was looked for.
  report.container.path = group.location.root / group.id;
  report.container.exists = container.has_value();
  report.suite.path = report.container.path / "Library" / "Preferences" / (group.id + ".plist");
  report.suite.exists = isFile(report.suite.path);
  report.standardDefaults = {group.location.standardDefaults,
                             isFile(group.location.standardDefaults)};
  report.suiteRead = container.has_value();
  if (!container) {
    std::error_code ec;
    // The error_code forms end the listing quietly when the root is missing or stops being
    // readable.
    for (fs::directory_iterator it(group.location.root, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->is_directory(ec)) report.rootFolders.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so sorting before the cut makes the choice repeatable: of
    // eight folders, the first five by name are kept.
    std::sort(report.rootFolders.begin(), report.rootFolders.end());
    if (report.rootFolders.size() > kFoldersNamed) report.rootFolders.resize(kFoldersNamed);
    // Notes when the root itself has the inner layout of a container, with preferences directly
    // under it.
    report.rootIsAContainer = isDirectory(group.location.root / "Library" / "Preferences");
  }

  if (parts & kAgentSessions) {
    report.preferences.push_back(
        checkKey<records::AgentSessionMock>(group, timelines::kAgentSessionHistoryKey));
  }
  if (parts & kPipelines) {
    report.preferences.push_back(
        checkKey<records::PipelineMock>(group, timelines::kFavoritePipelinesKey));
  }
  // The digest and to-do folders name no thumbnails, so their used files need no further handling.
  const auto nothing = [](const std::string&, const FileJudgement&) {};
  if (parts & kFeed) {
    std::vector<std::pair<std::string, std::string>> named;  // item file, thumbnail name
    bool summaries = false;
    for (const std::string_view folder :
         {timelines::kFeedSummariesDirectory, timelines::kFeedDirectory}) {
      FolderReport found =
          checkFolder(container, folder, [&](const std::string& file, const FileJudgement& judged) {
            if (judged.thumbnail) {
              // The folder is put in front of the file name because the summaries and the full
              // feed may hold files of the same name.
              named.emplace_back(std::string(folder) + "/" + file, *judged.thumbnail);
            }
          });
      // The full feed is read only when the summaries yield no item.
      const bool yields = std::any_of(found.files.begin(), found.files.end(),
                                      [](const FileVerdict& f) { return !f.skipped; });
      // The flag still tells what the summaries folder gave, since it is updated only on the next
      // line. One usable summary among three files marks the full feed as not read, although its
      // files have been judged and are still listed. With no usable summary it is marked as read.
      if (folder == timelines::kFeedDirectory) found.read = !summaries;
      summaries = summaries || yields;
      report.folders.push_back(std::move(found));
    }
    // Thumbnails named by used items of both feed folders are judged, one report per item, so a
    // picture that two items share appears twice.
    for (auto& [item, name] : named) {
      report.thumbnails.push_back(ThumbnailReport{item, name, judgeThumbnail(group, name)});
    }
  }
  if (parts & kNewsDigests) {
    report.folders.push_back(checkFolder(container, timelines::kNewsDigestDirectory, nothing));
  }
  if (parts & kToDo) {
    report.folders.push_back(checkFolder(container, timelines::kToDoDirectory, nothing));
  }
  if (parts & kDesign) report.design = checkDesign(container);
  return report;
}

}  // namespace orvane::host
