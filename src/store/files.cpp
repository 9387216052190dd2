#include "store/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "store/file_batch.hpp"
#include "store/uring_batch_reader.hpp"

namespace orvane::store {
namespace {

// Files per batch: enough to make a submission worth its system call, few enough that the
// buffers of one batch stay small.
constexpr unsigned kBatchSize = 64;

// What `automatic` does with a directory of at least one full batch (see CMakeLists.txt).
#ifdef ORVANE_BATCHED_READS
constexpr bool kBatchLargeDirectories = true;
#else
constexpr bool kBatchLargeDirectories = false;
#endif

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};
using Directory = std::unique_ptr<DIR, DirCloser>;

// Calls `each(name, d_type)` for every direct entry but "." and "..", in listing order.
template <class Each>
void listDirectory(DIR* dir, Each&& each) {
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    each(name, entry->d_type);
  }
}

}  // namespace

bool cannotBeRegularFile(unsigned char type) {
  return type == DT_DIR || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

bool hasJSONExtension(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return fileName.substr(dot + 1) == "json";
}

std::vector<std::filesystem::path> listJSONFiles(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> out;
  const Directory dir(::opendir(directory.c_str()));
  if (!dir) return out;
  listDirectory(dir.get(), [&](std::string_view name, unsigned char) {
    if (hasJSONExtension(name)) out.push_back(directory / name);
  });
  return out;
}

std::optional<std::filesystem::path> firstJSONFile(const std::filesystem::path& directory) {
  const Directory dir(::opendir(directory.c_str()));
  if (!dir) return std::nullopt;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (hasJSONExtension(entry->d_name)) return directory / entry->d_name;
  }
  return std::nullopt;
}

FileProblem readFileExplained(const std::filesystem::path& file, std::string& buffer,
                              int& openError) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; anything not regular is refused after.
  const int fd = ::open(file.c_str(), kOpenFlags);
  if (fd < 0) {
    openError = errno;
    // A socket cannot be opened at all; it is still no regular file.
    struct stat st;
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return FileProblem::notRegularFile;
    return FileProblem::cannotOpen;
  }
  const FileProblem problem = readOpenFileExplained(fd, buffer);
  ::close(fd);
  return problem;
}

bool readFileInto(const std::filesystem::path& file, std::string& buffer) {
  const int fd = ::open(file.c_str(), kOpenFlags);
  if (fd < 0) return false;
  const bool ok = readOpenFile(fd, buffer);
  ::close(fd);
  return ok;
}

std::optional<std::string> readFileData(const std::filesystem::path& file) {
  std::string buffer;
  if (!readFileInto(file, buffer)) return std::nullopt;
  return buffer;
}

FileReads forEachJSONFile(const std::filesystem::path& directory, const FileVisitor& visit,
                          FileReads how) {
  const Directory dir(::opendir(directory.c_str()));
  if (!dir) return FileReads::plain;
  const int dirFd = ::dirfd(dir.get());
  FileBatch batch;
  std::unique_ptr<UringBatchReader> uring;
  bool ringTried = how == FileReads::plain;
  // Reads the batch, then hands its files on in listing order.
  auto flush = [&] {
    if (batch.size() == 0) return;
    if (!ringTried &&
        (how == FileReads::batched || (kBatchLargeDirectories && batch.size() == kBatchSize))) {
      uring = UringBatchReader::create(kBatchSize);
      ringTried = true;
    }
    if (uring) {
      uring->read(dirFd, batch);
    } else {
      readBatchPlainly(dirFd, batch);
    }
    for (const BatchedFile& file : batch.files()) {
      if (file.read) visit(file.name, file.contents);
    }
    batch.clear();
  };
  listDirectory(dir.get(), [&](std::string_view name, unsigned char type) {
    if (!hasJSONExtension(name) || cannotBeRegularFile(type)) return;
    batch.add(name);
    if (batch.size() == kBatchSize) flush();
  });
  flush();
  return uring ? FileReads::batched : FileReads::plain;
}

}  // namespace orvane::store
