#pragma once
// A batch of json files of one directory, read together: their names in listing order, each
// one's contents and whether it could be read. Also the plain reads of one open file that both
// ways of reading a batch share.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/files.hpp"

namespace orvane::store {

// How every record file is opened: read-only, and without waiting when it is a FIFO.
inline constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

struct BatchedFile {
  std::string name;      // relative to the batch's directory
  std::string contents;  // with kReadSlack bytes of spare capacity
  bool read = false;     // false: the file is skipped
};

// The files of one batch; their storage is reused from one batch to the next.
class FileBatch {
 public:
  void clear() { count_ = 0; }
  void add(std::string_view name);
  std::size_t size() const { return count_; }
  std::span<BatchedFile> files() { return {files_.data(), count_}; }

 private:
  std::vector<BatchedFile> files_;
  std::size_t count_ = 0;
};

// Reads a regular file of at most kMaxFileBytes whole from an open descriptor (its fstat is
// checked before anything is read). False when it is not such a file or a read fails.
bool readOpenFile(int fd, std::string& buffer);
// The same, saying why it could not.
FileProblem readOpenFileExplained(int fd, std::string& buffer);
// The same, for a descriptor whose fstat the caller took already (`st`).
FileProblem readStatedFile(int fd, const struct stat& st, std::string& buffer);

// Reads on from byte `used` (already in `buffer`) to the end of the file, however far that is
// from `expected` (the size fstat gave), and keeps kReadSlack bytes of spare capacity. tooLarge
// past kMaxFileBytes, readFailed on a read error.
FileProblem readRestOfFile(int fd, std::string& buffer, std::size_t used, std::size_t expected);

// Closes every descriptor of `fds` and empties it: one close_range for each run of consecutive
// numbers (the descriptors of one batch, opened one after another, mostly are one run).
void closeDescriptors(std::vector<int>& fds);

// Opens, checks and reads each file of the batch in turn, relative to the directory descriptor
// `directory`, and closes them all at the end.
void readBatchPlainly(int directory, FileBatch& batch);

}  // namespace orvane::store
