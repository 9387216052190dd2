#include "store/files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvane::store {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

// Calls `each(name, d_type)` for every direct entry but "." and "..", in listing order.
template <class Each>
void listDirectory(const std::filesystem::path& directory, Each&& each) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    each(name, entry->d_type);
  }
}

// Entries that are certainly not regular files need no open at all.
bool cannotBeRegularFile(unsigned char type) {
  return type == DT_DIR || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

bool readOpenFile(int fd, std::string& buffer) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) return false;
  // The file may change while it is read; read to its end, whatever fstat said.
  std::size_t expected = static_cast<std::size_t>(st.st_size);
  buffer.clear();
  buffer.reserve(expected + 1 + kReadSlack);
  std::size_t used = 0;
  for (;;) {
    if (buffer.capacity() - used < 1 + kReadSlack) {
      if (buffer.capacity() > kMaxFileBytes + kReadSlack) return false;
      buffer.reserve(buffer.capacity() * 2);
    }
    const std::size_t room = buffer.capacity() - used - kReadSlack;
    buffer.resize(used + room);
    const ssize_t n = ::read(fd, buffer.data() + used, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used > kMaxFileBytes) return false;
  }
  buffer.resize(used);
  return true;
}

}  // namespace

bool hasJSONExtension(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return fileName.substr(dot + 1) == "json";
}

std::vector<std::filesystem::path> listJSONFiles(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> out;
  listDirectory(directory, [&](std::string_view name, unsigned char) {
    if (hasJSONExtension(name)) out.push_back(directory / name);
  });
  return out;
}

bool readFileInto(const std::filesystem::path& file, std::string& buffer) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; anything not regular is refused after.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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

void forEachJSONFile(const std::filesystem::path& directory, const FileVisitor& visit) {
  std::string buffer;
  std::string path = directory.string();
  if (path.empty() || path.back() != '/') path.push_back('/');
  const std::size_t base = path.size();
  listDirectory(directory, [&](std::string_view name, unsigned char type) {
    if (!hasJSONExtension(name) || cannotBeRegularFile(type)) return;
    path.resize(base);
    path.append(name);
    if (readFileInto(path, buffer)) visit(name, buffer);
  });
}

}  // namespace orvane::store
