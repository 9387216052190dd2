#pragma once
// What a hostile or broken writer can leave in a record directory, each entry named like a record
// file ("hostile-<kind>.json"): JSON cut short, invalid UTF-8, a byte-order mark, NUL bytes,
// nesting 100,000 deep, a file over the reader's size limit (sparse), a directory, a FIFO and a
// symbolic-link loop. None of them is a record the reader may take.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace orvane::testing {

// The JSON text of one record of the directory's type, with `title` written raw into its text
// field (the caller's bytes, not escaped) and `extraFields` ("" or ",\"k\":v...") added. The
// records are made to win if they were taken: the newest date, the highest priority.
using RecordText = std::function<std::string(std::string_view title, std::string_view extraFields)>;

// A JSON array nested `depth` deep.
std::string nestedArrays(int depth);

// A text of `bytes` letters, to stand for a field of tens of megabytes.
std::string hugeText(std::size_t bytes);

// Writes every hostile entry into `directory` (made if missing).
void writeHostileEntries(const std::filesystem::path& directory, const RecordText& record);

// Writes `bytes` to a new file at `path`, making its folders as needed.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orvane::testing
