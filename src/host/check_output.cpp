/*
 * Puts a finished StoreReport into words in three ways: aligned text, JSON, and notes for an error
 * stream. The text and the notes are translated and share the helpers that word a reason, while
 * the JSON keeps fixed keys and verdict words. The short writeCheckJSON fills a KeptFiles with
 * callbacks that write the report's own file entries, then hands over to the longer one, which
 * writes everything around them. The report itself is only read.
 */
#include "host/check_output.hpp"

#include <iomanip>
#include <string>

#include "customizable/load_config_and_snapshot.hpp"
#include "host/host_text.hpp"
#include "timelines/feed_highlights.hpp"
#include "views/feed_thumbnail.hpp"

namespace orvane::host {
namespace {

// Width of the name column, counted from the left edge with the indent included.
constexpr int kNameWidth = 26;

// The verdict's number is the index, so the names must stand in the order of KeyReport::Verdict,
// and a new verdict needs its name here or the read runs past the end.
std::string_view keyVerdict(KeyReport::Verdict v) {
  static constexpr std::string_view kNames[] = {"used", "absent", "notData", "skipped"};
  return kNames[static_cast<std::size_t>(v)];
}

// Bound to the order of DesignReport::Snapshot in the same way as keyVerdict is to its enum.
std::string_view snapshotVerdict(DesignReport::Snapshot s) {
  static constexpr std::string_view kNames[] = {"notLookedFor", "used", "missing", "skipped"};
  return kNames[static_cast<std::size_t>(s)];
}

// Why a key's value is skipped.
std::string keyProblem(const KeyReport& key) {
  if (key.verdict == KeyReport::Verdict::notData) {
    // TRANSLATORS: a property list type, such as "string" or "integer".
    return tr("a %@ value, not data", {key.valueType});
  }
  // Callers come here only for notData and skipped keys; a skipped one must carry its Skip, which
  // is read without a test.
  return key.skipped->text;
}

std::string skippedBecause(std::string_view why) {
  return tr("skipped: %@", {std::string(why)});
}

std::string keyText(const KeyReport& key) {
  switch (key.verdict) {
    case KeyReport::Verdict::used: {
      const auto n = static_cast<int64_t>(key.records);
      // One record has a message of its own: 1 gives "used: 1 record", while 0 and 2 take the
      // plural text.
      return n == 1 ? trCount("used: %lld record", n) : trCount("used: %lld records", n);
    }
    case KeyReport::Verdict::absent:
      return tr("absent");
    case KeyReport::Verdict::notData:
    case KeyReport::Verdict::skipped:
      // Both verdicts leave the switch for the shared wording below, where keyProblem tells them
      // apart.
      break;
  }
  return skippedBecause(keyProblem(key));
}

std::string found(const Place& place) {
  return place.exists ? tr("found") : tr("missing");
}

// For a missing container: what the store root holds instead, as the end of a sentence.
std::string whatMayBeMeant(const StoreReport& r) {
  // Each answer starts with "; " because callers append it straight to a sentence. A missing root
  // is told before an empty one, so that the person hears about the folder itself rather than its
  // contents.
  if (r.rootIsAContainer) {
    return tr(
        "; %@ looks like a container itself: --store names the folder that holds the "
        "containers",
        {r.root.path.string()});
  }
  if (!r.root.exists) return tr("; the store root %@ does not exist", {r.root.path.string()});
  if (r.rootFolders.empty()) return tr("; the store root holds no container at all");
  std::string names;
  for (const std::string& name : r.rootFolders) names += (names.empty() ? "" : ", ") + name;
  return tr("; the store root holds %@", {names});
}

// --- text ----------------------------------------------------------------------------------

// How many columns a UTF-8 text takes: one for each character (the names and labels here are of
// letters that take one column each).
std::size_t columns(std::string_view text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have 10 as their top bits and are not counted: "é" is the two bytes
  // C3 A9, and only C3 adds a column.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Starts `what` in the same column at each indent: with indent 2 the width is 24, so a name of 10
// columns gets 14 spaces and one more, and the text begins after 27 columns. The indent must not
// exceed kNameWidth, or the width wraps to a huge number.
void line(std::ostream& out, int indent, std::string_view name, std::string_view what) {
  out << std::string(static_cast<std::size_t>(indent), ' ') << name;
  if (!what.empty()) {
    const std::size_t width = static_cast<std::size_t>(kNameWidth - indent);
    const std::size_t taken = columns(name);
    // A name as wide as its column or wider still gets one space; without the test the unsigned
    // subtraction would wrap.
    out << std::string(taken < width ? width - taken : 0, ' ') << ' ' << what;
  }
  out << '\n';
}

void fileLine(std::ostream& out, const FileVerdict& f, const std::string& usedAs) {
  line(out, 2, f.file, f.skipped ? skippedBecause(f.skipped->text) : usedAs);
}

// --- JSON ----------------------------------------------------------------------------------

void place(records::JsonWriter& w, std::string_view key, const Place& p) {
  w.key(key).beginObject();
  w.key("path").string(p.path.string());
  w.key("exists").boolean(p.exists);
  w.endObject();
}

// Writes a "reason" member into the object the caller has open. Details of a failed decoding
// follow the message only when there are some, so a reader of the JSON must expect those keys to
// be absent.
void reason(records::JsonWriter& w, const Skip& skip) {
  w.key("reason").beginObject();
  w.key("problem").string(skip.problem);
  w.key("message").string(skip.message);
  if (skip.decode) {
    const records::DecodeError& e = *skip.decode;
    // Text that is not JSON has no place inside it to point to, so it gets no path. For other
    // problems the path is written even when empty.
    if (e.problem != records::DecodeProblem::notJSON) {
      w.key("path").beginArray();
      for (const records::PathStep& step : e.path) {
        // A step is either an object's key or an array's index, so a path reads like ["items", 2,
        // "title"], with indexes as numbers.
        if (const auto* key = std::get_if<std::string>(&step)) {
          w.string(*key);
        } else {
          w.integer(static_cast<int64_t>(std::get<std::size_t>(step)));
        }
      }
      w.endArray();
    }
    if (!e.expected.empty()) w.key("expected").string(e.expected);
    if (!e.found.empty()) w.key("found").string(e.found);
    if (!e.value.empty()) w.key("value").string(e.value);
    if (e.problem == records::DecodeProblem::notListed) {
      w.key("allowed").beginArray();
      for (const std::string& a : e.allowed) w.string(a);
      w.endArray();
    }
    if (e.line > 0) {
      w.key("line").integer(static_cast<int64_t>(e.line));
      w.key("column").integer(static_cast<int64_t>(e.column));
    }
  }
  w.endObject();
}

// Adds to an object that is already open; a null `skipped` means the file was used.
void verdict(records::JsonWriter& w, const Skip* skipped) {
  w.key("verdict").string(skipped ? "skipped" : "used");
  if (skipped) reason(w, *skipped);
}

// The pointer leads into the caller's optional, so it is good only while the report lives
// unchanged.
const Skip* skipOf(const std::optional<Skip>& skipped) {
  return skipped ? &*skipped : nullptr;
}

// A preferences file: whether it is there, and whether the widgets read it.
std::string readState(const Place& place, bool read) {
  // Being there and being read are separate facts: the file the widgets turn to may itself be
  // missing.
  if (place.exists) return read ? tr("found, read") : tr("found, not read");
  return read ? tr("missing, read") : tr("missing, not read");
}

}  // namespace

// Prints the places first, then the preferences, folders, design and thumbnails, each set off by a
// blank line and left out when the report has nothing for it, and last the count of skipped items.
void writeCheckText(std::ostream& out, const StoreReport& r) {
  line(out, 0, tr("app group"), r.appGroup);
  line(out, 0, tr("store root"), r.root.path.string() + "  " + found(r.root));
  line(out, 0, tr("container"),
       r.container.path.string() + "  " +
           (r.container.exists ? tr("found")
                               : tr("missing: no files are read, and the standard preferences "
                                    "stand in for the suite") +
                                     whatMayBeMeant(r)));
  line(out, 0, tr("suite"), r.suite.path.string() + "  " + readState(r.suite, r.suiteRead));
  // The negated flag marks exactly one of the two preferences files as read.
  line(out, 0, tr("standard preferences"),
       r.standardDefaults.path.string() + "  " + readState(r.standardDefaults, !r.suiteRead));
  if (!r.preferences.empty()) {
    out << '\n'
        << (r.suiteRead ? tr("preferences (the suite)")
                        : tr("preferences (the standard preferences)"))
        << '\n';
    for (const KeyReport& key : r.preferences) line(out, 2, key.key, keyText(key));
  }
  if (!r.folders.empty()) out << '\n';
  for (const FolderReport& folder : r.folders) {
    // An empty state means there are files to list, and line() then prints the bare folder name
    // without padding.
    std::string state = !folder.exists         ? tr("missing")
                        : folder.files.empty() ? tr("no json files")
                                               : "";
    if (!folder.read) {
      // Joins on to what is already said: a missing folder reads "missing; not read (...)", one
      // with files just "not read (...)".
      state += std::string(state.empty() ? "" : "; ") +
               tr("not read (%@ has items)", {std::string(timelines::kFeedSummariesDirectory)});
    }
    line(out, 0, folder.folder + "/", state);
    for (const FileVerdict& f : folder.files) fileLine(out, f, tr("used"));
  }
  if (r.design) {
    const DesignReport& d = *r.design;
    out << '\n';
    line(out, 0, std::string(customizable::kWidgetConfigsDirectory) + "/",
         d.design ? "" : tr("no design"));
    if (d.design) {
      fileLine(out, *d.design, tr("used: the design"));
      for (const std::string& other : d.unused) {
        line(out, 2, other, tr("not read: only the first is"));
      }
    }
    // A snapshot that was not looked for gets no line here, whereas the JSON states that verdict.
    if (d.snapshot != DesignReport::Snapshot::notLookedFor) {
      line(out, 0, std::string(customizable::kWidgetSnapshotsDirectory) + "/", "");
      // The verdict `skipped` requires snapshotSkipped to be set, since its text is read without a
      // test.
      line(out, 2, d.snapshotFile,
           d.snapshot == DesignReport::Snapshot::skipped ? skippedBecause(d.snapshotSkipped->text)
           : d.snapshot == DesignReport::Snapshot::missing
               ? tr("missing: the design is shown without values")
               : tr("used: the design's values"));
    }
  }
  if (!r.thumbnails.empty()) {
    out << '\n';
    line(out, 0, std::string(views::kFeedThumbnailsDirectory) + "/", "");
    for (const ThumbnailReport& t : r.thumbnails) {
      line(out, 2, t.file,
           // TRANSLATORS: whether the picture is used or why it is skipped, then the item's file.
           tr("%@ (named by %@)",
              {t.skipped ? skippedBecause(t.skipped->text) : tr("used"), t.item}));
    }
  }
  const auto skipped = static_cast<int64_t>(r.skipped());
  out << '\n';
  // Said before the count, because without a container "nothing skipped" alone would sound as if
  // all were well.
  if (!r.container.exists) out << tr("no container, so the widgets read no files; ");
  out << (skipped == 0 ? tr("nothing skipped") : trCount("%lld skipped", skipped)) << '\n';
}

// `namedBy` is for thumbnails, which carry the item that refers to them; when null, the "item" key
// is left out.
void writeFileVerdict(records::JsonWriter& w, std::string_view file, const Skip* skipped,
                      const std::string* namedBy) {
  w.beginObject();
  w.key("file").string(file);
  if (namedBy) w.key("item").string(*namedBy);
  verdict(w, skipped);
  w.endObject();
}

void writeCheckJSON(records::JsonWriter& w, const StoreReport& r) {
  // The callbacks hold references to `r` and are used up by the call below, before this function
  // returns. `unusedDesigns` is not set, so the other overload lists the plain names from the
  // report.
  KeptFiles kept;
  kept.folderFiles = [&](records::JsonWriter& out, std::size_t i) {
    for (const FileVerdict& f : r.folders[i].files)
      writeFileVerdict(out, f.file, skipOf(f.skipped));
  };
  kept.thumbnails = [&](records::JsonWriter& out) {
    for (const ThumbnailReport& t : r.thumbnails) {
      writeFileVerdict(out, t.file, skipOf(t.skipped), &t.item);
    }
  };
  writeCheckJSON(w, r, kept);
}

// Writes the whole object in a fixed order. `folderFiles` and `thumbnails` are called without a
// test and must be set; `unusedDesigns` may be left empty.
void writeCheckJSON(records::JsonWriter& w, const StoreReport& r, const KeptFiles& kept) {
  w.beginObject();
  w.key("appGroup").string(r.appGroup);
  place(w, "root", r.root);
  place(w, "container", r.container);
  place(w, "suite", r.suite);
  place(w, "standardDefaults", r.standardDefaults);
  w.key("preferencesRead").string(r.suiteRead ? "suite" : "standardDefaults");
  w.key("preferences").beginArray();
  for (const KeyReport& key : r.preferences) {
    w.beginObject();
    w.key("key").string(key.key);
    w.key("verdict").string(keyVerdict(key.verdict));
    if (key.verdict == KeyReport::Verdict::used) {
      w.key("records").integer(static_cast<int64_t>(key.records));
    }
    if (key.verdict == KeyReport::Verdict::notData) w.key("type").string(key.valueType);
    if (key.skipped) reason(w, *key.skipped);
    w.endObject();
  }
  w.endArray();
  w.key("folders").beginArray();
  for (std::size_t i = 0; i < r.folders.size(); ++i) {
    const FolderReport& folder = r.folders[i];
    w.beginObject();
    w.key("folder").string(folder.folder);
    w.key("exists").boolean(folder.exists);
    w.key("read").boolean(folder.read);
    w.key("files").beginArray();
    // The array is already open, so the callback adds only its elements, for the folder at index
    // `i` of the report.
    kept.folderFiles(w, i);
    w.endArray();
    w.endObject();
  }
  w.endArray();
  // Without a design report the "design" key is absent, while "thumbnails" is written even when it
  // holds nothing.
  if (r.design) {
    const DesignReport& d = *r.design;
    w.key("design").beginObject();
    if (d.design) {
      w.key("file").string(d.design->file);
      verdict(w, skipOf(d.design->skipped));
    } else {
      w.key("verdict").string("none");
    }
    w.key("unused").beginArray();
    if (kept.unusedDesigns) {
      kept.unusedDesigns(w);
    } else {
      for (const std::string& other : d.unused) w.string(other);
    }
    w.endArray();
    w.key("snapshot").beginObject();
    if (d.snapshot != DesignReport::Snapshot::notLookedFor) w.key("file").string(d.snapshotFile);
    w.key("verdict").string(snapshotVerdict(d.snapshot));
    if (d.snapshotSkipped) reason(w, *d.snapshotSkipped);
    w.endObject();
    w.endObject();
  }
  w.key("thumbnails").beginArray();
  kept.thumbnails(w);
  w.endArray();
  // `kept.skipped` adds what the report does not count itself: 2 in the report and 1 kept make 3.
  const std::size_t skipped = r.skipped() + kept.skipped;
  w.key("skipped").integer(static_cast<int64_t>(skipped));
  // A missing container makes the result invalid even when nothing was skipped.
  w.key("valid").boolean(r.container.exists && skipped == 0);
  w.endObject();
}

void writeVerboseNotes(std::ostream& err, const StoreReport& r) {
  // Names only the preferences file that the widgets read, by the same flag as the text and the
  // JSON.
  const Place& preferences = r.suiteRead ? r.suite : r.standardDefaults;
  err << "orvane-widgets: "
      // TRANSLATORS: the app group, the store root and whether it was found, the container and
      // whether it was found, the preferences file and whether it was found.
      << tr("app group %@, store root %@ (%@), container %@ (%@), preferences %@ (%@)",
            {r.appGroup, r.root.path.string(), found(r.root), r.container.path.string(),
             found(r.container), preferences.path.string(), found(preferences)})
      << '\n';
  const auto skippedLine = [&](const std::string& what, const std::string& why) {
    // TRANSLATORS: what is skipped (a file, or a preferences key), then why.
    err << "orvane-widgets: " << tr("skipped %@: %@", {what, why}) << '\n';
  };
  for (const KeyReport& key : r.preferences) {
    // Used and absent keys bring no note. The two verdicts let through are the ones keyProblem can
    // explain.
    if (key.verdict == KeyReport::Verdict::skipped || key.verdict == KeyReport::Verdict::notData) {
      skippedLine(tr("preferences key %@", {key.key}), keyProblem(key));
    }
  }
  for (const FolderReport& folder : r.folders) {
    for (const FileVerdict& f : folder.files) {
      if (f.skipped) skippedLine(folder.folder + "/" + f.file, f.skipped->text);
    }
  }
  if (r.design) {
    const DesignReport& d = *r.design;
    if (d.design && d.design->skipped) {
      skippedLine(std::string(customizable::kWidgetConfigsDirectory) + "/" + d.design->file,
                  d.design->skipped->text);
    }
    // Tested by the reason alone, so a snapshot that is merely missing brings no note.
    if (d.snapshotSkipped) {
      skippedLine(std::string(customizable::kWidgetSnapshotsDirectory) + "/" + d.snapshotFile,
                  d.snapshotSkipped->text);
    }
  }
  for (const ThumbnailReport& t : r.thumbnails) {
    if (t.skipped) {
      skippedLine(std::string(views::kFeedThumbnailsDirectory) + "/" + t.file,
                  tr("%@ (named by %@)", {t.skipped->text, t.item}));
    }
  }
}

void writeMissingContainerNote(std::ostream& err, const StoreReport& r) {
  if (r.container.exists) return;
  // The arguments fill the %@ marks in order; the third brings its own "; " from whatMayBeMeant,
  // which is why no space stands before that mark.
  err << "orvane-widgets: "
      // TRANSLATORS: the app group, the container's folder, then what the store root holds instead
      // (a part that starts with "; "), then the program's name.
      << tr("no container for app group %@: %@ is not a folder, so the widgets show no "
            "records%@ (see %@ check)",
            {r.appGroup, r.container.path.string(), whatMayBeMeant(r), "orvane-widgets"})
      << '\n';
}

}  // namespace orvane::host
