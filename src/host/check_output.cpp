#include "host/check_output.hpp"

#include <iomanip>
#include <string>

#include "customizable/load_config_and_snapshot.hpp"
#include "views/feed_thumbnail.hpp"

namespace orvane::host {
namespace {

constexpr int kNameWidth = 26;

std::string_view keyVerdict(KeyReport::Verdict v) {
  static constexpr std::string_view kNames[] = {"used", "absent", "notData", "skipped"};
  return kNames[static_cast<std::size_t>(v)];
}

std::string_view snapshotVerdict(DesignReport::Snapshot s) {
  static constexpr std::string_view kNames[] = {"notLookedFor", "used", "missing", "skipped"};
  return kNames[static_cast<std::size_t>(s)];
}

// Why a key's value is skipped.
std::string keyProblem(const KeyReport& key) {
  if (key.verdict == KeyReport::Verdict::notData) return "a " + key.valueType + " value, not data";
  return key.skipped->message;
}

std::string keyText(const KeyReport& key) {
  switch (key.verdict) {
    case KeyReport::Verdict::used:
      return "used: " + std::to_string(key.records) + (key.records == 1 ? " record" : " records");
    case KeyReport::Verdict::absent:
      return "absent";
    case KeyReport::Verdict::notData:
    case KeyReport::Verdict::skipped:
      break;
  }
  return "skipped: " + keyProblem(key);
}

std::string found(const Place& place) {
  return place.exists ? "found" : "missing";
}

// For a missing container: what the store root holds instead, as the end of a sentence.
std::string whatMayBeMeant(const StoreReport& r) {
  if (r.rootIsAContainer) {
    return "; " + r.root.path.string() +
           " looks like a container itself: --store names the folder that holds the containers";
  }
  if (!r.root.exists) return "; the store root " + r.root.path.string() + " does not exist";
  if (r.rootFolders.empty()) return "; the store root holds no container at all";
  std::string names;
  for (const std::string& name : r.rootFolders) names += (names.empty() ? "" : ", ") + name;
  return "; the store root holds " + names;
}

// --- text ----------------------------------------------------------------------------------

void line(std::ostream& out, int indent, std::string_view name, std::string_view what) {
  out << std::string(static_cast<std::size_t>(indent), ' ');
  if (what.empty()) {
    out << name << '\n';
  } else {
    out << std::left << std::setw(kNameWidth - indent) << name << ' ' << what << '\n';
  }
}

void fileLine(std::ostream& out, const FileVerdict& f, std::string_view usedAs = "used") {
  line(out, 2, f.file, f.skipped ? "skipped: " + f.skipped->message : std::string(usedAs));
}

// --- JSON ----------------------------------------------------------------------------------

void place(records::JsonWriter& w, std::string_view key, const Place& p) {
  w.key(key).beginObject();
  w.key("path").string(p.path.string());
  w.key("exists").boolean(p.exists);
  w.endObject();
}

void reason(records::JsonWriter& w, const Skip& skip) {
  w.key("reason").beginObject();
  w.key("problem").string(skip.problem);
  w.key("message").string(skip.message);
  if (skip.decode) {
    const records::DecodeError& e = *skip.decode;
    if (e.problem != records::DecodeProblem::notJSON) {
      w.key("path").beginArray();
      for (const records::PathStep& step : e.path) {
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

void verdict(records::JsonWriter& w, const Skip* skipped) {
  w.key("verdict").string(skipped ? "skipped" : "used");
  if (skipped) reason(w, *skipped);
}

const Skip* skipOf(const std::optional<Skip>& skipped) {
  return skipped ? &*skipped : nullptr;
}

}  // namespace

void writeCheckText(std::ostream& out, const StoreReport& r) {
  line(out, 0, "app group", r.appGroup);
  line(out, 0, "store root", r.root.path.string() + "  " + found(r.root));
  line(out, 0, "container",
       r.container.path.string() + "  " +
           (r.container.exists ? "found"
                               : "missing: no files are read, and the standard preferences "
                                 "stand in for the suite" +
                                     whatMayBeMeant(r)));
  line(out, 0, "suite",
       r.suite.path.string() + "  " + found(r.suite) + (r.suiteRead ? ", read" : ", not read"));
  line(out, 0, "standard preferences",
       r.standardDefaults.path.string() + "  " + found(r.standardDefaults) +
           (r.suiteRead ? ", not read" : ", read"));
  if (!r.preferences.empty()) {
    out << "\npreferences (" << (r.suiteRead ? "the suite" : "the standard preferences") << ")\n";
    for (const KeyReport& key : r.preferences) line(out, 2, key.key, keyText(key));
  }
  if (!r.folders.empty()) out << '\n';
  for (const FolderReport& folder : r.folders) {
    std::string state = !folder.exists ? "missing" : folder.files.empty() ? "no json files" : "";
    if (!folder.read)
      state += std::string(state.empty() ? "" : "; ") + "not read (" +
               "AIFeedWidgetSummaries has items)";
    line(out, 0, folder.folder + "/", state);
    for (const FileVerdict& f : folder.files) fileLine(out, f);
  }
  if (r.design) {
    const DesignReport& d = *r.design;
    out << '\n';
    line(out, 0, std::string(customizable::kWidgetConfigsDirectory) + "/",
         d.design ? "" : "no design");
    if (d.design) {
      fileLine(out, *d.design, "used: the design");
      for (const std::string& other : d.unused) line(out, 2, other, "not read: only the first is");
    }
    if (d.snapshot != DesignReport::Snapshot::notLookedFor) {
      line(out, 0, std::string(customizable::kWidgetSnapshotsDirectory) + "/", "");
      line(out, 2, d.snapshotFile,
           d.snapshot == DesignReport::Snapshot::skipped ? "skipped: " + d.snapshotSkipped->message
           : d.snapshot == DesignReport::Snapshot::missing
               ? "missing: the design is shown without values"
               : "used: the design's values");
    }
  }
  if (!r.thumbnails.empty()) {
    out << '\n';
    line(out, 0, std::string(views::kFeedThumbnailsDirectory) + "/", "");
    for (const ThumbnailReport& t : r.thumbnails) {
      line(out, 2, t.file,
           (t.skipped ? "skipped: " + t.skipped->message : std::string("used")) + " (named by " +
               t.item + ")");
    }
  }
  const std::size_t skipped = r.skipped();
  out << '\n';
  if (!r.container.exists) out << "no container, so the widgets read no files; ";
  out << (skipped == 0 ? "nothing skipped" : std::to_string(skipped) + " skipped") << '\n';
}

void writeFileVerdict(records::JsonWriter& w, std::string_view file, const Skip* skipped,
                      const std::string* namedBy) {
  w.beginObject();
  w.key("file").string(file);
  if (namedBy) w.key("item").string(*namedBy);
  verdict(w, skipped);
  w.endObject();
}

void writeCheckJSON(records::JsonWriter& w, const StoreReport& r) {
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
    kept.folderFiles(w, i);
    w.endArray();
    w.endObject();
  }
  w.endArray();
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
    for (const std::string& other : d.unused) w.string(other);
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
  const std::size_t skipped = r.skipped() + kept.skipped;
  w.key("skipped").integer(static_cast<int64_t>(skipped));
  w.key("valid").boolean(r.container.exists && skipped == 0);
  w.endObject();
}

void writeVerboseNotes(std::ostream& err, const StoreReport& r) {
  err << "orvane-widgets: app group " << r.appGroup << ", store root " << r.root.path.string()
      << " (" << found(r.root) << "), container " << r.container.path.string() << " ("
      << found(r.container) << "), preferences "
      << (r.suiteRead ? r.suite.path : r.standardDefaults.path).string() << " ("
      << found(r.suiteRead ? r.suite : r.standardDefaults) << ")\n";
  const auto skippedLine = [&](const std::string& what, const std::string& why) {
    err << "orvane-widgets: skipped " << what << ": " << why << '\n';
  };
  for (const KeyReport& key : r.preferences) {
    if (key.verdict == KeyReport::Verdict::skipped || key.verdict == KeyReport::Verdict::notData) {
      skippedLine("preferences key " + key.key, keyProblem(key));
    }
  }
  for (const FolderReport& folder : r.folders) {
    for (const FileVerdict& f : folder.files) {
      if (f.skipped) skippedLine(folder.folder + "/" + f.file, f.skipped->message);
    }
  }
  if (r.design) {
    const DesignReport& d = *r.design;
    if (d.design && d.design->skipped) {
      skippedLine(std::string(customizable::kWidgetConfigsDirectory) + "/" + d.design->file,
                  d.design->skipped->message);
    }
    if (d.snapshotSkipped) {
      skippedLine(std::string(customizable::kWidgetSnapshotsDirectory) + "/" + d.snapshotFile,
                  d.snapshotSkipped->message);
    }
  }
  for (const ThumbnailReport& t : r.thumbnails) {
    if (t.skipped) {
      skippedLine(std::string(views::kFeedThumbnailsDirectory) + "/" + t.file,
                  t.skipped->message + " (named by " + t.item + ")");
    }
  }
}

void writeMissingContainerNote(std::ostream& err, const StoreReport& r) {
  if (r.container.exists) return;
  err << "orvane-widgets: no container for app group " << r.appGroup << ": "
      << r.container.path.string() << " is not a folder, so the widgets show no records"
      << whatMayBeMeant(r) << " (see orvane-widgets check)\n";
}

}  // namespace orvane::host
