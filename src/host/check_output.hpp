#pragma once
// A store report (store_check.hpp) for people and for programs: `check` prints it whole, as text
// or as one JSON document; `--verbose` on any other command prints where the store is and what is
// skipped, on standard error; without it, a missing container is told in one line there.
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

#include "host/store_check.hpp"
#include "records/json_writer.hpp"

namespace orvane::host {

// The whole report as text, ending with how many things are skipped.
void writeCheckText(std::ostream& out, const StoreReport& report);

// The whole report as one JSON document (README, "check").
void writeCheckJSON(records::JsonWriter& w, const StoreReport& report);

// The same document for a report whose folder files and thumbnails are kept elsewhere (the live
// host's, say): `folderFiles(w, i)` writes the files of report.folders[i] and `thumbnails(w)` the
// thumbnails, each with writeFileVerdict; `skipped` of them are skipped. With `unusedDesigns`,
// it writes the design's unused files in place of report.design->unused.
struct KeptFiles {
  std::function<void(records::JsonWriter&, std::size_t folder)> folderFiles;
  std::function<void(records::JsonWriter&)> thumbnails;
  std::function<void(records::JsonWriter&)> unusedDesigns;
  std::size_t skipped = 0;
};
void writeCheckJSON(records::JsonWriter& w, const StoreReport& report, const KeptFiles& kept);

// One file of a folder, or a thumbnail with the item that names it: its name, verdict and why.
void writeFileVerdict(records::JsonWriter& w, std::string_view file, const Skip* skipped,
                      const std::string* namedBy = nullptr);

// Where the store is, in one line, and one line for each thing skipped.
void writeVerboseNotes(std::ostream& err, const StoreReport& report);

// One line naming the folder looked at when the group has no container; nothing when it has one.
void writeMissingContainerNote(std::ostream& err, const StoreReport& report);

}  // namespace orvane::host
