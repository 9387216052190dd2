#include "store/binary_property_list.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "store/property_list_limits.hpp"

namespace orvane::store {
namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::uint64_t kTrailerBytes = 32;

// Object types: the high four bits of an object's marker byte.
constexpr unsigned kSimple = 0x0;  // false, true (null and fill the parser refuses)
constexpr unsigned kInteger = 0x1;
constexpr unsigned kReal = 0x2;
constexpr unsigned kDate = 0x3;
constexpr unsigned kData = 0x4;
constexpr unsigned kASCII = 0x5;
constexpr unsigned kUTF16 = 0x6;
constexpr unsigned kUID = 0x8;
constexpr unsigned kArray = 0xA;
constexpr unsigned kSet = 0xC;
constexpr unsigned kDictionary = 0xD;

// The name of an object type (a marker's high four bits) as property-list tools call it.
std::string_view typeName(unsigned type) {
  static constexpr std::string_view kNames[16] = {
      "boolean", "integer", "real",  "date",  "data", "string",     "string", "value",
      "uid",     "value",   "array", "value", "set",  "dictionary", "value",  "value"};
  return kNames[type & 0xF];
}

bool isContainer(unsigned type) {
  return type == kArray || type == kSet || type == kDictionary;
}
bool isString(unsigned type) {
  return type == kASCII || type == kUTF16;
}

// Bytes held in memory.
class MemoryBytes {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const { return bytes_.size(); }
  // Copies the `n` bytes at `at` to `out`; false when they are not all there.
  bool read(std::uint64_t at, std::size_t n, unsigned char* out) const {
    if (at > bytes_.size() || n > bytes_.size() - at) return false;
    std::memcpy(out, bytes_.data() + at, n);
    return true;
  }

 private:
  std::string_view bytes_;
};

// The first `size` bytes of an open file, read with pread a block at a time. A walk reads from
// a few places in turn (the offset table, the references of the container it is in, the object
// it goes to), so a handful of blocks are kept, the one used longest ago giving way.
class FileBlocks {
 public:
  FileBlocks(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  std::uint64_t size() const { return size_; }

  // As MemoryBytes::read; false also when a read fails or the file ends early (it shrank).
  bool read(std::uint64_t at, std::size_t n, unsigned char* out) {
    if (at > size_ || n > size_ - at) return false;
    while (n > 0) {
      const Block* block = blockAt(at - at % kBlockBytes);
      if (!block) return false;
      const std::size_t within = static_cast<std::size_t>(at - block->start);
      const std::size_t part = std::min(n, block->filled - within);
      std::memcpy(out, block->bytes.get() + within, part);
      at += part;
      out += part;
      n -= part;
    }
    return true;
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{4} << 10;
  static constexpr std::size_t kBlocks = 16;

  struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    std::uint64_t start = 0;
    std::size_t filled = 0;  // 0: holds nothing
    std::uint64_t lastUse = 0;
  };

  const Block* blockAt(std::uint64_t start) {
    ++uses_;
    Block* victim = &blocks_[0];
    for (Block& b : blocks_) {
      if (b.filled != 0 && b.start == start) {
        b.lastUse = uses_;
        return &b;
      }
      if (b.lastUse < victim->lastUse) victim = &b;
    }
    if (!victim->bytes) {
      victim->bytes = std::make_unique_for_overwrite<unsigned char[]>(kBlockBytes);
    }
    victim->filled = 0;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, size_ - start));
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n =
          ::pread(fd_, victim->bytes.get() + got, want - got, static_cast<off_t>(start + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return nullptr;
      got += static_cast<std::size_t>(n);
    }
    victim->start = start;
    victim->filled = got;
    victim->lastUse = uses_;
    return victim;
  }

  int fd_;
  std::uint64_t size_;
  std::array<Block, kBlocks> blocks_;
  std::uint64_t uses_ = 0;
};

// How much of what the parser asks of a file is checked.
enum class Checks {
  parserLimits,  // what withinPropertyListParserLimits asks: the containers' structure and limits
  wholeParse,    // that too, and what the parser asks of every other object
};

// One object's marker and length, read without its contents.
struct Object {
  unsigned type = 0;
  // A container's elements (a dictionary's entries), a data or ASCII string's bytes, a UTF-16
  // string's units; 0 for anything else.
  std::uint64_t count = 0;
  std::uint64_t at = 0;  // where the references or bytes start

  std::uint64_t references() const { return type == kDictionary ? 2 * count : count; }
  // A dictionary's first `count` references are its keys, the next `count` its values.
  std::uint64_t keys() const { return type == kDictionary ? count : 0; }
};

// The object graph of one binary property list.
template <class Bytes>
class BinaryGraph {
 public:
  BinaryGraph(Bytes& bytes, Checks checks) : bytes_(bytes), checks_(checks) {}

  enum class Trailer { tooShort, malformed, read };

  // Reads the magic and the trailer and checks the offset table's place.
  Trailer readTrailer() {
    const std::uint64_t size = bytes_.size();
    if (size < kBinaryMagic.size() + kTrailerBytes) return Trailer::tooShort;
    unsigned char magic[kBinaryMagic.size()];
    unsigned char t[kTrailerBytes];
    if (!bytes_.read(0, sizeof magic, magic) ||
        std::memcmp(magic, kBinaryMagic.data(), sizeof magic) != 0 ||
        !bytes_.read(size - kTrailerBytes, sizeof t, t)) {
      return Trailer::malformed;
    }
    const std::uint64_t trailer = size - kTrailerBytes;
    offsetWidth_ = t[6];
    refWidth_ = t[7];
    const std::uint64_t count = bigEndian(t + 8, 8);
    top_ = bigEndian(t + 16, 8);
    tableStart_ = bigEndian(t + 24, 8);
    if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) {
      return Trailer::malformed;
    }
    if (count == 0 || top_ >= count || tableStart_ < kBinaryMagic.size() || tableStart_ > trailer ||
        count > (trailer - tableStart_) / offsetWidth_) {
      return Trailer::malformed;
    }
    expanded_.assign(count, kUnvisited);
    depth_.assign(count, 0);
    if (checks_ == Checks::wholeParse) type_.assign(count, 0);
    return Trailer::read;
  }

  // Depth-first over the references from the top object, with the path kept on a heap stack;
  // what is known of an object reached before is reused. False when an object reached is
  // malformed, a container holds itself, or the limits are passed; under Checks::wholeParse
  // also when the top is no dictionary or a dictionary's key is no string.
  bool walk() {
    const std::uint64_t limit = bytes_.size();
    Object object;
    if (!readObject(top_, object)) return false;
    if (checks_ == Checks::wholeParse && object.type != kDictionary) return false;
    if (!isContainer(object.type)) return true;
    std::vector<Frame> path;
    path.push_back(Frame{top_, object});
    expanded_[top_] = kOnPath;
    while (!path.empty()) {
      Frame& f = path.back();
      if (f.next == f.container.references()) {
        expanded_[f.index] = f.expanded;
        depth_[f.index] = static_cast<std::uint16_t>(f.deepest + 1);
        const Frame done = f;
        path.pop_back();
        if (path.empty()) break;
        Frame& parent = path.back();
        parent.expanded += done.expanded;
        parent.deepest = std::max(parent.deepest, done.deepest + 1);
        if (parent.expanded > limit) return false;
        ++parent.next;
        continue;
      }
      std::uint64_t child = 0;
      if (!reference(f.container, f.next, child)) return false;
      if (child >= expanded_.size() || expanded_[child] == kOnPath) return false;
      // The parser takes nothing but a string as a key.
      const bool mustBeString = checks_ == Checks::wholeParse && f.next < f.container.keys();
      if (expanded_[child] != kUnvisited) {  // known already: a leaf or a finished container
        if (mustBeString && !isString(type_[child])) return false;
        f.expanded += expanded_[child];
        f.deepest = std::max<std::uint32_t>(f.deepest, depth_[child]);
        if (f.expanded > limit || path.size() + f.deepest > kMaxPropertyListNesting) return false;
        ++f.next;
        continue;
      }
      if (!readObject(child, object)) return false;
      if (checks_ == Checks::wholeParse) type_[child] = static_cast<std::uint8_t>(object.type);
      if (mustBeString && !isString(object.type)) return false;
      if (!isContainer(object.type)) {
        expanded_[child] = 1;
        f.expanded += 1;
        if (f.expanded > limit) return false;
        ++f.next;
        continue;
      }
      if (path.size() + 1 > kMaxPropertyListNesting) return false;
      expanded_[child] = kOnPath;
      path.push_back(Frame{child, object});
    }
    return true;
  }

  // After a walk under Checks::wholeParse: the lookup plist_dict_get_item makes in the top
  // dictionary, the first key equal to `key` giving the value.
  BinaryDataLookup find(std::string_view key) {
    using Result = BinaryDataLookup::Result;
    // The parser's lookup takes the key as a C string.
    key = key.substr(0, key.find('\0'));
    Object top;
    if (!readObject(top_, top)) return {};
    for (std::uint64_t i = 0; i < top.count; ++i) {
      std::uint64_t keyIndex = 0;
      Object keyObject;
      if (!reference(top, i, keyIndex) || !readObject(keyIndex, keyObject)) return {};
      const std::optional<bool> equal = keyEquals(keyObject, key);
      if (!equal) return {};
      if (!*equal) continue;
      std::uint64_t valueIndex = 0;
      Object value;
      if (!reference(top, top.count + i, valueIndex) || !readObject(valueIndex, value)) return {};
      if (value.type != kData) return {Result::otherValue, 0, 0, typeName(value.type)};
      return {Result::dataValue, value.at, value.count, {}};
    }
    return {Result::noSuchKey, 0, 0, {}};
  }

 private:
  static constexpr std::uint64_t kUnvisited = 0;
  static constexpr std::uint64_t kOnPath = std::numeric_limits<std::uint64_t>::max();

  struct Frame {
    std::uint64_t index;
    Object container;
    std::uint64_t next = 0;  // the next reference to follow
    std::uint64_t expanded = 1;
    std::uint32_t deepest = 0;  // deepest container below, counted from this one's children
  };

  static std::uint64_t bigEndian(const unsigned char* p, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = v << 8 | p[i];
    return v;
  }

  // Big-endian unsigned integer of `width` (1 to 8) bytes at `at`.
  bool bigEndianAt(std::uint64_t at, std::size_t width, std::uint64_t& v) {
    unsigned char b[8];
    if (!bytes_.read(at, width, b)) return false;
    v = bigEndian(b, width);
    return true;
  }

  // An integer of `width` bytes as the parser reads it: of a wider one, only the last eight
  // bytes count.
  bool parserIntegerAt(std::uint64_t at, std::uint64_t width, std::uint64_t& v) {
    if (width > 8) return bigEndianAt(at + width - 8, 8, v);
    return bigEndianAt(at, static_cast<std::size_t>(width), v);
  }

  bool reference(const Object& container, std::uint64_t i, std::uint64_t& index) {
    return bigEndianAt(container.at + i * refWidth_, refWidth_, index);
  }

  // Reads object `index`'s marker and length: false when its offset is out of range, or the
  // object is malformed as far as `checks_` look (a container's references must lie before the
  // offset table and its length be an integer of 1, 2, 4 or 8 bytes).
  bool readObject(std::uint64_t index, Object& object) {
    std::uint64_t offset = 0;
    if (!bigEndianAt(tableStart_ + index * offsetWidth_, offsetWidth_, offset)) return false;
    if (offset < kBinaryMagic.size() || offset >= tableStart_) return false;
    unsigned char marker = 0;
    if (!bytes_.read(offset, 1, &marker)) return false;
    object = Object{static_cast<unsigned>(marker >> 4), 0, offset + 1};
    const unsigned low = marker & 0x0F;
    if (isContainer(object.type)) {
      if (!readLength(low, object, 3)) return false;
      const std::uint64_t perEntry = object.type == kDictionary ? 2 : 1;
      return object.count <= (tableStart_ - object.at) / refWidth_ / perEntry;
    }
    if (checks_ == Checks::parserLimits) return true;
    const std::uint64_t room = tableStart_ - object.at;  // bytes before the offset table
    switch (object.type) {
      case kSimple:
        return low == 0x8 || low == 0x9;
      case kInteger:  // 1, 2, 4, 8 or 16 bytes
        return low <= 4 && (std::uint64_t{1} << low) <= room;
      case kReal:  // 4 or 8 bytes
        return (low == 2 || low == 3) && (std::uint64_t{1} << low) <= room;
      case kDate:
        return low == 3 && 8 <= room;
      case kUID: {  // 1 to 16 bytes, of a value that fits in 32 bits
        std::uint64_t value = 0;
        return low + 1u <= room && parserIntegerAt(object.at, low + 1u, value) &&
               value <= std::numeric_limits<std::uint32_t>::max();
      }
      case kData:
      case kASCII:
        // The parser reads a length of any power-of-two width here, up to 32768 bytes.
        return readLength(low, object, 15) && object.count <= tableStart_ - object.at;
      case kUTF16:
        // The parser's conversion fails for an empty string.
        return readLength(low, object, 15) && object.count != 0 &&
               object.count <= (tableStart_ - object.at) / 2;
      default:
        return false;
    }
  }

  // The length in the marker's low four bits `low`, or, when they are all set, in the integer
  // object that follows, of 2^n bytes for n at most `widest`; `object.at` moves past it.
  bool readLength(unsigned low, Object& object, unsigned widest) {
    if (low != 0x0F) {
      object.count = low;
      return true;
    }
    unsigned char intMarker = 0;
    if (object.at >= tableStart_ || !bytes_.read(object.at, 1, &intMarker)) return false;
    if (intMarker >> 4 != kInteger || (intMarker & 0x0F) > widest) return false;
    const std::uint64_t width = std::uint64_t{1} << (intMarker & 0x0F);
    if (width > tableStart_ - object.at - 1) return false;
    if (!parserIntegerAt(object.at + 1, width, object.count)) return false;
    object.at += 1 + width;
    return true;
  }

  // Whether the C string the parser makes of the string object `key` is `wanted` (which holds no
  // NUL); none when a read fails.
  std::optional<bool> keyEquals(const Object& key, std::string_view wanted) {
    if (key.type == kASCII) {
      // The parser copies the bytes and ends them with a NUL: the first NUL ends the key.
      const std::uint64_t n = std::min<std::uint64_t>(key.count, wanted.size() + 1);
      for (std::uint64_t i = 0; i < n; ++i) {
        unsigned char c = 0;
        if (!bytes_.read(key.at + i, 1, &c)) return std::nullopt;
        if (i == wanted.size()) return c == 0;
        if (c != static_cast<unsigned char>(wanted[i])) return false;
      }
      return key.count == wanted.size();
    }
    // UTF-16 is converted to UTF-8 as the parser converts it: a lead surrogate not followed by
    // a trail surrogate is dropped, or joins a trail surrogate that comes later, and a lone trail
    // surrogate is dropped. The first NUL ends the key.
    std::size_t matched = 0;
    bool mismatch = false, ended = false;
    const auto put = [&](unsigned c) {
      if (c == 0) {
        ended = true;
      } else if (matched < wanted.size() && c == static_cast<unsigned char>(wanted[matched])) {
        ++matched;
      } else {
        mismatch = true;
      }
    };
    bool lead = false;
    std::uint32_t w = 0;
    for (std::uint64_t i = 0; i < key.count && !mismatch && !ended; ++i) {
      unsigned char b[2];
      if (!bytes_.read(key.at + 2 * i, 2, b)) return std::nullopt;
      const unsigned wc = b[0] << 8 | b[1];
      if (wc >= 0xD800 && wc <= 0xDBFF) {
        if (!lead) w = 0x10000 + ((wc & 0x3FF) << 10);
        lead = !lead;
      } else if (wc >= 0xDC00 && wc <= 0xDFFF) {
        if (lead) {
          lead = false;
          w |= wc & 0x3FF;
          for (const unsigned c : {0xF0 + ((w >> 18) & 0x7), 0x80 + ((w >> 12) & 0x3F),
                                   0x80 + ((w >> 6) & 0x3F), 0x80 + (w & 0x3F)}) {
            put(c);
          }
        }
      } else if (wc >= 0x800) {
        for (const unsigned c :
             {0xE0 + ((wc >> 12) & 0xF), 0x80 + ((wc >> 6) & 0x3F), 0x80 + (wc & 0x3F)}) {
          put(c);
        }
      } else if (wc >= 0x80) {
        put(0xC0 + ((wc >> 6) & 0x1F));
        put(0x80 + (wc & 0x3F));
      } else {
        put(wc);
      }
    }
    return !mismatch && matched == wanted.size();
  }

  Bytes& bytes_;
  const Checks checks_;
  unsigned offsetWidth_ = 0, refWidth_ = 0;
  std::uint64_t top_ = 0;
  std::uint64_t tableStart_ = 0;
  std::vector<std::uint64_t> expanded_;  // nodes after expansion, or kUnvisited / kOnPath
  std::vector<std::uint16_t> depth_;     // containers nested in a finished object, itself included
  std::vector<std::uint8_t> type_;       // of every object read (Checks::wholeParse only)
};

}  // namespace

bool binaryGraphWithinParserLimits(std::string_view bytes) {
  MemoryBytes source(bytes);
  BinaryGraph graph(source, Checks::parserLimits);
  switch (graph.readTrailer()) {
    case BinaryGraph<MemoryBytes>::Trailer::tooShort:
      return true;  // no objects to nest
    case BinaryGraph<MemoryBytes>::Trailer::malformed:
      return false;
    case BinaryGraph<MemoryBytes>::Trailer::read:
      break;
  }
  return graph.walk();
}

BinaryDataLookup findBinaryDataValue(int fd, std::uint64_t fileSize, std::string_view key) {
  FileBlocks source(fd, fileSize);
  BinaryGraph graph(source, Checks::wholeParse);
  if (graph.readTrailer() != BinaryGraph<FileBlocks>::Trailer::read || !graph.walk()) return {};
  return graph.find(key);
}

}  // namespace orvane::store
