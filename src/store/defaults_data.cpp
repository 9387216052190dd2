/*
 * Finds one key's value in a group's preferences file and hands its bytes out in pieces.
 * lookUpDefaultsData opens and checks the file, then chooses by its first eight bytes: a binary
 * suite yields a range of the still open descriptor, while another file is read and parsed whole
 * and yields a string. Either sits behind Source, which DefaultsData holds through a shared_ptr,
 * so copies of one DefaultsData use the same descriptor or string.
 */
#include "store/defaults_data.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "store/binary_property_list.hpp"
#include "store/file_batch.hpp"
#include "store/files.hpp"
#include "store/preferences.hpp"

namespace orvane::store {

class DefaultsData::Source {
 public:
  virtual ~Source() = default;
  virtual std::uint64_t size() const = 0;
  virtual bool forEachPiece(const std::function<bool(std::string_view)>& visit) const = 0;
};

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";

// Owns one open descriptor; a negative number stands for none, and nothing is closed for it.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  // The moved-from object is left with -1, so its destructor does not close the number its new
  // owner still uses.
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads `n` bytes at `offset` into `out`: false when a read fails or the file ends first.
bool readExactly(int fd, char* out, std::size_t n, std::uint64_t offset) {
  // A read may give fewer bytes than asked, so each turn moves on by what came. pread leaves the
  // descriptor's own position alone, so readers sharing it do not disturb each other.
  while (n > 0) {
    const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file ended before all the bytes came; `out` may then be partly filled.
    if (got <= 0) return false;
    out += got;
    n -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

// A value in a binary suite: a range of the open file, read again on every call.
class FileRange final : public DefaultsData::Source {
 public:
  FileRange(Descriptor fd, std::uint64_t offset, std::uint64_t length)
      : fd_(std::move(fd)), offset_(offset), length_(length) {}

  std::uint64_t size() const override { return length_; }

  bool forEachPiece(const std::function<bool(std::string_view)>& visit) const override {
    // No piece is longer than the first, so one buffer serves them all: 600,000 bytes come as
    // 262,144, 262,144 and 75,712.
    const auto largest =
        static_cast<std::size_t>(std::min<std::uint64_t>(length_, kDefaultsPieceBytes));
    // Zeroed, so that the spare bytes after a piece are never uninitialised.
    const auto buffer = std::make_unique<char[]>(largest + kReadSlack);
    std::uint64_t done = 0;
    // The body runs once even for length 0: nothing is read, and `visit` gets its one empty piece.
    do {
      const auto n =
          static_cast<std::size_t>(std::min<std::uint64_t>(length_ - done, kDefaultsPieceBytes));
      if (!readExactly(fd_.get(), buffer.get(), n, offset_ + done)) return false;
      // A shorter last piece would be followed by leftovers of the piece before it, so the slack
      // after it is cleared. The slack after a full piece still holds the zeros it was made with.
      if (n < largest) std::memset(buffer.get() + n, 0, kReadSlack);
      if (!visit(std::string_view(buffer.get(), n))) return false;
      done += n;
    } while (done < length_);
    return true;
  }

 private:
  Descriptor fd_;
  std::uint64_t offset_, length_;
};

// A value in an XML suite, held whole.
class HeldBytes final : public DefaultsData::Source {
 public:
  explicit HeldBytes(std::string bytes) : bytes_(std::move(bytes)) {
    bytes_.reserve(bytes_.size() + kReadSlack);
  }
  std::uint64_t size() const override { return bytes_.size(); }
  bool forEachPiece(const std::function<bool(std::string_view)>& visit) const override {
    return visit(bytes_);
  }

 private:
  std::string bytes_;
};

}  // namespace

DefaultsData::DefaultsData(std::shared_ptr<const Source> source) : source_(std::move(source)) {}

std::uint64_t DefaultsData::size() const {
  return source_->size();
}

bool DefaultsData::forEachPiece(const std::function<bool(std::string_view piece)>& visit) const {
  return source_->forEachPiece(visit);
}

DefaultsLookup lookUpDefaultsData(const AppGroup& group, std::string_view key) {
  DefaultsLookup out;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; anything not regular is refused after.
  Descriptor fd(::open(preferencesFile(group).c_str(), kOpenFlags));
  if (fd.get() < 0) {
    out.fileProblem = FileProblem::cannotOpen;
    out.openError = errno;
    return out;
  }
  struct stat st;
  // The open descriptor is examined, not the path, so the verdict is about the very file that is
  // read below. A negative size is refused before the cast would turn it into a huge one.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    out.fileProblem = FileProblem::notRegularFile;
    return out;
  }
  const auto fileSize = static_cast<std::uint64_t>(st.st_size);
  // The limit holds for binary suites too, although they are not read whole.
  if (fileSize > kMaxFileBytes) {
    out.fileProblem = FileProblem::tooLarge;
    return out;
  }
  char magic[kBinaryMagic.size()];
  // A file under eight bytes, or one whose start cannot be read, takes the whole-file path below.
  if (fileSize >= sizeof magic && readExactly(fd.get(), magic, sizeof magic, 0) &&
      kBinaryMagic == std::string_view(magic, sizeof magic)) {
    const BinaryDataLookup found = findBinaryDataValue(fd.get(), fileSize, key);
    out.found = found.result;
    out.valueType = found.valueType;
    if (found.result == ValueFound::dataValue) {
      // The range takes over the descriptor, which stays open until the last copy of the
      // DefaultsData goes.
      out.data = DefaultsData(
          std::make_shared<const FileRange>(std::move(fd), found.offset, found.length));
    }
    return out;
  }
  // Any other file (XML) is read whole and parsed by the property-list parser.
  PropertyListValue value;
  {
    // The file's whole text is freed at the end of this block; only `value` outlives it.
    std::string bytes;
    out.fileProblem = readStatedFile(fd.get(), st, bytes);
    if (out.fileProblem != FileProblem::none) return out;
    value = lookUpPropertyList(bytes, key);
  }
  out.found = value.found;
  out.valueType = std::move(value.valueType);
  if (value.found == ValueFound::dataValue) {
    out.data = DefaultsData(std::make_shared<const HeldBytes>(std::move(value.bytes)));
  }
  return out;
}

std::optional<DefaultsData> openDefaultsData(const AppGroup& group, std::string_view key) {
  return lookUpDefaultsData(group, key).data;
}

}  // namespace orvane::store
