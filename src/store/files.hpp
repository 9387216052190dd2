#pragma once
// Listing a record directory and reading files whole. Nothing here fails loudly: a directory
// that cannot be listed lists nothing, and a file that cannot be read gives none.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::store {

// A file larger than this is treated as unreadable. Real records are a few kilobytes and the
// preferences a few megabytes; this keeps a runaway file from taking the process down.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// Bytes of spare capacity kept after what a read returns, so a JSON parser can scan past the end
// without copying the text.
inline constexpr std::size_t kReadSlack = 64;

// Whether a file name's extension (the text after its last dot, where that dot is not the name's
// first character) is exactly "json".
bool hasJSONExtension(std::string_view fileName);

// Whether a listed entry's type (a dirent's d_type) says it is certainly no regular file (a
// directory, FIFO, socket or device): such an entry is never opened. DT_UNKNOWN and DT_LNK may
// still lead to one.
bool cannotBeRegularFile(unsigned char direntType);

// The direct entries of the directory whose extension is exactly "json", in the order the file
// system lists them; empty when the directory cannot be listed.
std::vector<std::filesystem::path> listJSONFiles(const std::filesystem::path& directory);

// The first direct entry of the directory whose extension is exactly "json", in listing order;
// none when there is none or the directory cannot be listed. The listing stops there.
std::optional<std::filesystem::path> firstJSONFile(const std::filesystem::path& directory);

// The whole contents of a regular file, or none: missing, unreadable, not a regular file (a
// directory, FIFO, socket or device is never read, so nothing can block), or over kMaxFileBytes.
std::optional<std::string> readFileData(const std::filesystem::path& file);

// Reads into `buffer` (reusing its storage); false when readFileData would give none.
bool readFileInto(const std::filesystem::path& file, std::string& buffer);

// Why a file gives none, for telling people; the readers above only look at whether it is none.
enum class FileProblem {
  none,            // read
  cannotOpen,      // missing, no permission, a link that leads nowhere or loops
  notRegularFile,  // a directory, FIFO, socket or device
  tooLarge,        // over kMaxFileBytes
  readFailed,      // a read failed on the way
};

// Reads as readFileInto does and says why it could not; `openError` is set to errno when the file
// could not be opened.
FileProblem readFileExplained(const std::filesystem::path& file, std::string& buffer,
                              int& openError);

// How forEachJSONFile reads: `batched` gives each batch of files to the kernel at once through
// io_uring where the kernel allows it, `plain` opens, checks and reads one file after the other
// and closes each batch at once; `automatic` reads plainly, or, when built with
// ORVANE_BATCHED_READS, batches a directory that holds at least one full batch of json files.
// Whichever is used, the files, their order and their contents are the same.
enum class FileReads { automatic, plain, batched };

// Streams the json files of a directory in listing order: for each one that can be read, calls
// `visit` with its file name and contents. The contents are valid only during the call. Returns
// how the files were read: `batched` only when io_uring read them, else `plain`.
using FileVisitor = std::function<void(std::string_view fileName, const std::string& contents)>;
FileReads forEachJSONFile(const std::filesystem::path& directory, const FileVisitor& visit,
                          FileReads how = FileReads::automatic);

}  // namespace orvane::store
