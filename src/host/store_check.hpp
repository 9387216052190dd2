#pragma once
// What the widgets would find in the store, and why they would skip what they skip: where the
// store is, every preferences list, every record file, the design and its values, the
// thumbnails the feed names. Read with the widgets' own readers and decoder, which say why they
// refuse when asked; nothing here decides what is valid.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/decode_error.hpp"
#include "store/app_group.hpp"

namespace orvane::host {

struct Place {
  std::filesystem::path path;
  bool exists = false;  // a folder for the root and the container, a file for the preferences
};

// Why something the widgets would read is not used.
struct Skip {
  std::string problem;  // a DecodeProblem's name, or tooLarge, notRegularFile, missing,
                        // cannotOpen, readFailed, notAPropertyList, notPlainName, notAnImage
  std::string message;  // one line for people, in English (as reports for programs give it)
  std::string text;     // the same line in the person's language
  std::optional<records::DecodeError> decode;  // the decoder's problems: where and what
};

// One file of a folder: used when nothing skipped it.
struct FileVerdict {
  std::string file;  // its name in the folder
  std::optional<Skip> skipped;
};

struct FolderReport {
  std::string folder;  // below the container
  bool exists = false;
  bool read = true;  // false for AIFeed while AIFeedWidgetSummaries yields an item
  std::vector<FileVerdict> files;
};

struct KeyReport {
  enum class Verdict { used, absent, notData, skipped };
  std::string key;
  Verdict verdict = Verdict::absent;
  std::size_t records = 0;  // used
  std::string valueType;    // notData: the property-list type it holds
  std::optional<Skip> skipped;
};

struct DesignReport {
  // The first json file of WidgetConfigs, the only one the widget reads; none when there is none.
  std::optional<FileVerdict> design;
  std::vector<std::string> unused;  // the folder's other json files
  enum class Snapshot { notLookedFor, used, missing, skipped };
  Snapshot snapshot = Snapshot::notLookedFor;
  std::string snapshotFile;  // below WidgetSnapshots
  std::optional<Skip> snapshotSkipped;
};

struct ThumbnailReport {
  std::string item;  // the feed item's file, below the container
  std::string file;  // the name it gives
  std::optional<Skip> skipped;
};

struct StoreReport {
  std::string appGroup;
  Place root, container, suite, standardDefaults;
  bool suiteRead = false;  // else the standard preferences are read
  // When there is no container, what may be meant: the folders the store root holds (a few, in
  // name order), and whether the root is itself a container (it holds Library/Preferences).
  std::vector<std::string> rootFolders;
  bool rootIsAContainer = false;
  std::vector<KeyReport> preferences;
  std::vector<FolderReport> folders;
  std::optional<DesignReport> design;  // none when the design was not looked at
  std::vector<ThumbnailReport> thumbnails;

  // How many things the widgets skip: files, preferences values, the design or its values,
  // thumbnails.
  std::size_t skipped() const;
  // Nothing skipped, and a container to read from.
  bool valid() const { return container.exists && skipped() == 0; }
};

// What a report covers: everything, or only what one widget reads.
enum StorePart : std::uint8_t {
  kAgentSessions = 1,
  kPipelines = 2,
  kFeed = 4,  // both feed folders and the thumbnails their items name
  kNewsDigests = 8,
  kToDo = 16,
  kDesign = 32,
  kEveryPart = 63,
};

// The parts a widget of this kind reads (none for an unknown kind).
std::uint8_t partsReadBy(std::string_view kind);

StoreReport checkStore(const store::AppGroup& group, std::uint8_t parts = kEveryPart);

// The record folders a report covers, in its order: AIFeedWidgetSummaries, AIFeed, NewsDigest,
// ToDo (those of `parts`).
std::vector<std::string_view> recordFolders(std::uint8_t parts = kEveryPart);

// One json entry of a record folder, judged as checkStore judges it: why it is skipped (none when
// it is used) and, for a feed item that is used, the thumbnail it names.
struct FileJudgement {
  std::optional<Skip> skipped;
  std::optional<std::string> thumbnail;
};
FileJudgement judgeFolderFile(std::string_view folder, const std::filesystem::path& file);

// Judges into `report` the design the widget reads, `first` (the first json file of
// WidgetConfigs in listing order), and the snapshot it names; the unused files are left as they
// are.
void checkDesignFile(const std::filesystem::path& container, const std::string& first,
                     DesignReport& report);

// Why the thumbnail a feed item names is skipped; none when it is used.
std::optional<Skip> judgeThumbnail(const store::AppGroup& group, std::string_view name);

}  // namespace orvane::host
