#include "store/file_batch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "store/files.hpp"

namespace orvane::store {

void FileBatch::add(std::string_view name) {
  if (count_ == files_.size()) files_.emplace_back();
  BatchedFile& file = files_[count_++];
  file.name.assign(name);
  file.read = false;
}

FileProblem readRestOfFile(int fd, std::string& buffer, std::size_t used, std::size_t expected) {
  for (;;) {
    if (buffer.capacity() < used + 1 + kReadSlack) {
      // Growing past the limit by one byte is enough to see that a file is over it.
      buffer.reserve(std::min(std::max(buffer.capacity() * 2, used + 1 + kReadSlack),
                              kMaxFileBytes + 1 + kReadSlack));
    }
    // What fstat said is left and one byte more, to see growth; past that, all the room. Only
    // what the string did not hold before is filled (with zeros) by the resize.
    std::size_t room = buffer.capacity() - used - kReadSlack;
    if (used < expected) room = std::min(room, expected - used + 1);
    buffer.resize(used + room);
    const ssize_t n = ::pread(fd, buffer.data() + used, room, static_cast<off_t>(used));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileProblem::readFailed;
    }
    used += static_cast<std::size_t>(n);
    if (used > kMaxFileBytes) return FileProblem::tooLarge;
    if (n == 0) break;
    // A regular file gives less than asked only at its end. Short of the size that fstat
    // said, the file shrank or the read stopped early: one more read tells which.
    if (static_cast<std::size_t>(n) < room && used >= expected) break;
  }
  buffer.resize(used);
  return FileProblem::none;
}

FileProblem readOpenFileExplained(int fd, std::string& buffer) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return FileProblem::readFailed;
  return readStatedFile(fd, st, buffer);
}

FileProblem readStatedFile(int fd, const struct stat& st, std::string& buffer) {
  if (!S_ISREG(st.st_mode)) return FileProblem::notRegularFile;
  const auto expected = static_cast<std::size_t>(st.st_size);
  if (expected > kMaxFileBytes) return FileProblem::tooLarge;
  // One byte more than the size said, so that a read which fills the room shows growth. The
  // buffer keeps its length until the read: growing it to the file's then costs only the bytes
  // by which this file is longer than the one it held before.
  if (buffer.capacity() < expected + 1 + kReadSlack) {
    buffer.clear();
    buffer.reserve(expected + 1 + kReadSlack);
  }
  return readRestOfFile(fd, buffer, 0, expected);
}

bool readOpenFile(int fd, std::string& buffer) {
  return readOpenFileExplained(fd, buffer) == FileProblem::none;
}

void closeDescriptors(std::vector<int>& fds) {
  std::sort(fds.begin(), fds.end());
  // Each run of consecutive numbers is closed at once: every number in it is one of ours.
  for (std::size_t first = 0; first < fds.size();) {
    std::size_t last = first;
    while (last + 1 < fds.size() && fds[last + 1] == fds[last] + 1) ++last;
    if (last == first || ::close_range(static_cast<unsigned>(fds[first]),
                                       static_cast<unsigned>(fds[last]), 0) != 0) {
      for (std::size_t i = first; i <= last; ++i) ::close(fds[i]);
    }
    first = last + 1;
  }
  fds.clear();
}

void readBatchPlainly(int directory, FileBatch& batch) {
  std::vector<int> opened;
  opened.reserve(batch.size());
  for (BatchedFile& file : batch.files()) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; anything not regular is refused
    // before a read.
    int fd = ::openat(directory, file.name.c_str(), kOpenFlags);
    if (fd < 0 && errno == EMFILE && !opened.empty()) {
      closeDescriptors(opened);  // the batch holds too many: let go and try once more
      fd = ::openat(directory, file.name.c_str(), kOpenFlags);
    }
    file.read = fd >= 0 && readOpenFile(fd, file.contents);
    if (fd >= 0) opened.push_back(fd);
  }
  closeDescriptors(opened);
}

}  // namespace orvane::store
