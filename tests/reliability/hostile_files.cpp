/*
 * Fills a record directory with broken entries for the reader tests. The caller's function
 * supplies the record text, which is cut, prefixed, padded or nested into files; the directory,
 * FIFO and links are made beside them. A failed step throws, so a test does not go on with an
 * entry missing.
 */
#include "reliability/hostile_files.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "store/files.hpp"

namespace orvane::testing {

namespace fs = std::filesystem;

std::string nestedArrays(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') +
         std::string(static_cast<std::size_t>(depth), ']');
}

std::string hugeText(std::size_t bytes) {
  return std::string(bytes, 'x');
}

void writeFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream failed, so this check covers both the open and the write.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeHostileEntries(const fs::path& directory, const RecordText& record) {
  fs::create_directories(directory);
  const auto at = [&](std::string_view kind) {
    return directory / ("hostile-" + std::string(kind) + ".json");
  };
  const std::string whole = record("hostile", "");
  writeFile(at("truncated"), whole.substr(0, whole.size() / 2));
  writeFile(at("invalid-utf8"), record("bad \xC3\x28 and \xFF bytes", ""));
  writeFile(at("bom"), "\xEF\xBB\xBF" + whole);
  // The length 10 keeps the NUL, 3 + 1 + 6 bytes; without it the text would end at "nul".
  writeFile(at("nul-in-string"), record(std::string_view("nul\0inside", 10), ""));
  writeFile(at("nul-after"), whole + std::string(1, '\0'));
  writeFile(at("nested"), record("nested", ",\"ignored\":" + nestedArrays(100000)));
  writeFile(at("nested-unclosed"), record("unclosed", ",\"ignored\":" + std::string(100000, '[')));
  // Over the size limit without taking the disk: a valid record, then a hole.
  const fs::path huge = at("over-size-limit");
  writeFile(huge, whole);
  fs::resize_file(huge, store::kMaxFileBytes + 1);
  fs::create_directory(at("directory"));
  // Fails if the name exists, as the link calls below do, so the directory must not already hold
  // these entries.
  if (::mkfifo(at("fifo").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  fs::create_symlink(at("loop-b").filename(), at("loop-a"));
  fs::create_symlink(at("loop-a").filename(), at("loop-b"));
  fs::create_symlink(at("self").filename(), at("self"));
}

}  // namespace orvane::testing
