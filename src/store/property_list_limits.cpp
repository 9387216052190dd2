#include "store/property_list_limits.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace orvane::store {
namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr std::size_t kTrailerBytes = 32;

// Big-endian unsigned integer of `width` (1 to 8) bytes at `at`; the caller checks the bounds.
uint64_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  uint64_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

class BinaryGraph {
 public:
  explicit BinaryGraph(std::string_view bytes) : bytes_(bytes) {}

  bool withinLimits() {
    if (bytes_.size() < kBinaryMagic.size() + kTrailerBytes) return true;  // no objects to nest
    const std::size_t trailer = bytes_.size() - kTrailerBytes;
    offsetWidth_ = static_cast<unsigned char>(bytes_[trailer + 6]);
    refWidth_ = static_cast<unsigned char>(bytes_[trailer + 7]);
    const uint64_t count = bigEndian(bytes_, trailer + 8, 8);
    const uint64_t top = bigEndian(bytes_, trailer + 16, 8);
    tableStart_ = bigEndian(bytes_, trailer + 24, 8);
    if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) return false;
    if (count == 0 || top >= count || tableStart_ < kBinaryMagic.size() || tableStart_ > trailer ||
        count > (trailer - tableStart_) / offsetWidth_) {
      return false;
    }
    expanded_.assign(count, kUnvisited);
    depth_.assign(count, 0);
    return walkFrom(top);
  }

 private:
  static constexpr uint64_t kUnvisited = 0;
  static constexpr uint64_t kOnPath = std::numeric_limits<uint64_t>::max();

  struct Container {
    uint64_t refs = 0;    // references it holds (keys and values of a dictionary)
    uint64_t refsAt = 0;  // where they start
  };
  struct Frame {
    uint64_t object;
    Container container;
    uint64_t next = 0;  // the next reference to follow
    uint64_t expanded = 1;
    uint32_t deepest = 0;  // deepest container below, counted from this one's children
  };

  // Reads object `index`: false when its offset is out of range; `container` is left with no
  // references for an object that holds none.
  bool readObject(uint64_t index, bool& isContainer, Container& container) const {
    const uint64_t offset = bigEndian(bytes_, tableStart_ + index * offsetWidth_, offsetWidth_);
    if (offset < kBinaryMagic.size() || offset >= tableStart_) return false;
    const auto marker = static_cast<unsigned char>(bytes_[offset]);
    const unsigned type = marker >> 4;
    isContainer = type == 0xA || type == 0xC || type == 0xD;  // array, set, dictionary
    if (!isContainer) return true;
    uint64_t length = marker & 0x0F;
    uint64_t at = offset + 1;
    if (length == 0x0F) {  // the length follows as an integer object of 1, 2, 4 or 8 bytes
      if (at >= tableStart_) return false;
      const auto intMarker = static_cast<unsigned char>(bytes_[at]);
      if (intMarker >> 4 != 0x1 || (intMarker & 0x0F) > 3) return false;
      const uint64_t width = uint64_t{1} << (intMarker & 0x0F);
      if (width > tableStart_ - at - 1) return false;
      length = bigEndian(bytes_, at + 1, width);
      at += 1 + width;
    }
    const uint64_t perEntry = type == 0xD ? 2 : 1;
    if (length > (tableStart_ - at) / refWidth_ / perEntry) return false;
    container = Container{length * perEntry, at};
    return true;
  }

  uint64_t reference(const Frame& f) const {
    return bigEndian(bytes_, f.container.refsAt + f.next * refWidth_, refWidth_);
  }

  // Depth-first over the references from the top object, with the path kept on a heap stack;
  // what is known of an object reached before is reused.
  bool walkFrom(uint64_t top) {
    const uint64_t limit = bytes_.size();
    std::vector<Frame> path;
    bool isContainer = false;
    Container container;
    if (!readObject(top, isContainer, container)) return false;
    if (!isContainer) return true;
    path.push_back(Frame{top, container});
    expanded_[top] = kOnPath;
    while (!path.empty()) {
      Frame& f = path.back();
      if (f.next == f.container.refs) {
        expanded_[f.object] = f.expanded;
        depth_[f.object] = static_cast<uint16_t>(f.deepest + 1);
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
      const uint64_t child = reference(f);
      if (child >= expanded_.size() || expanded_[child] == kOnPath) return false;
      if (expanded_[child] != kUnvisited) {  // known already: a leaf or a finished container
        f.expanded += expanded_[child];
        f.deepest = std::max<uint32_t>(f.deepest, depth_[child]);
        if (f.expanded > limit || path.size() + f.deepest > kMaxPropertyListNesting) return false;
        ++f.next;
        continue;
      }
      if (!readObject(child, isContainer, container)) return false;
      if (!isContainer) {
        expanded_[child] = 1;
        f.expanded += 1;
        if (f.expanded > limit) return false;
        ++f.next;
        continue;
      }
      if (path.size() + 1 > kMaxPropertyListNesting) return false;
      expanded_[child] = kOnPath;
      path.push_back(Frame{child, container});
    }
    return true;
  }

  std::string_view bytes_;
  unsigned offsetWidth_ = 0, refWidth_ = 0;
  uint64_t tableStart_ = 0;
  std::vector<uint64_t> expanded_;  // nodes after expansion, or kUnvisited / kOnPath
  std::vector<uint16_t> depth_;     // containers nested in a finished object, itself included
};

bool isNameCharacter(char c) {
  return c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\n' && c != '\r';
}

// Every place where the XML parser might see a tag is taken as one: a construct that is passed
// over ends at its earliest possible end, a tag at its first ">".
bool xmlWithinLimits(std::string_view text) {
  std::vector<std::string_view> open;
  std::size_t at = 0;
  const auto skipPast = [&](std::string_view end) {
    const std::size_t found = text.find(end, at);
    at = found == std::string_view::npos ? text.size() : found + end.size();
  };
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      at += 4;
      skipPast("--");
    } else if (rest.starts_with("<![CDATA[")) {
      at += 9;
      skipPast("]]>");
    } else if (rest.starts_with("<?")) {
      at += 2;
      skipPast("?>");
    } else if (rest.starts_with("<!")) {
      at += 2;
      skipPast(">");
    } else {
      const bool closing = rest.starts_with("</");
      std::size_t nameEnd = closing ? 2 : 1;
      while (nameEnd < rest.size() && isNameCharacter(rest[nameEnd])) ++nameEnd;
      const std::string_view name = rest.substr(closing ? 2 : 1, nameEnd - (closing ? 2 : 1));
      if (name.empty()) return false;  // a stray "<": no parser reads on after it
      const std::size_t close = rest.find('>', nameEnd);
      const std::size_t end = close == std::string_view::npos ? rest.size() : close;
      if (closing) {
        if (open.empty() || open.back() != name) return false;
        open.pop_back();
      } else {
        // Only a tag that is nothing but its name and "/>" is taken as empty.
        std::size_t slash = nameEnd;
        while (slash < end && (rest[slash] == ' ' || rest[slash] == '\t' || rest[slash] == '\n' ||
                               rest[slash] == '\r')) {
          ++slash;
        }
        const bool empty = slash + 1 == end && rest[slash] == '/';
        if (!empty) {
          open.push_back(name);
          if (open.size() > kMaxPropertyListNesting) return false;
        }
      }
      at += end;
    }
  }
  return true;
}

}  // namespace

bool withinPropertyListParserLimits(std::string_view bytes) {
  if (bytes.starts_with(kBinaryMagic)) return BinaryGraph(bytes).withinLimits();
  return xmlWithinLimits(bytes);
}

}  // namespace orvane::store
