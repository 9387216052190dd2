#pragma once
// Binary property lists ("bplist00") read in place: the trailer, the offset table, the objects'
// markers and lengths and the containers' references are read where they lie, and the bytes of a
// data or string value only when the value is asked for. One walk over the object graph, without
// recursion, serves both the check made before the property-list parser (libplist 2.2) is handed
// a file and the lookup of a value straight from an open file.
#include <cstdint>
#include <string_view>

namespace orvane::store {

// The binary half of withinPropertyListParserLimits: true for bytes too short to hold objects,
// else whether the graph reachable from the top object is well formed as far as its containers
// go (trailer, offsets, references, container lengths, no container holding itself), nests at
// most kMaxPropertyListNesting containers and expands to no more nodes than there are bytes.
bool binaryGraphWithinParserLimits(std::string_view bytes);

// What a lookup of a key in a property list's top dictionary finds, binary or XML.
enum class ValueFound {
  notAPropertyList,  // the parser would not read the file, or its top object is no dictionary
  noSuchKey,         // the top dictionary holds no such key
  otherValue,        // the key's value is not data
  dataValue,         // the key's value is data
};

// What a lookup in the top dictionary found.
struct BinaryDataLookup {
  using Result = ValueFound;
  Result result = Result::notAPropertyList;
  std::uint64_t offset = 0;  // dataValue: the value's bytes are [offset, offset + length)
  std::uint64_t length = 0;
  std::string_view valueType;  // otherValue: "string", "integer", "dictionary", ...
};

// Looks `key` up in the binary property list held by the first `fileSize` bytes of `fd`, read
// with pread in blocks of a few kilobytes: never more than one block is held, and no data value
// is read. The verdict is the one that withinPropertyListParserLimits followed by libplist 2.2's
// parser and plist_dict_get_item give for the same bytes: every object reachable from the top
// must be one that parser reads (a dictionary's keys strings, ASCII or UTF-16); a key is compared
// as the C string the parser makes of it (up to its first NUL, UTF-16 converted the way it
// converts), and of equal keys the first one counts. A read that fails or comes back short (the
// file shrank) makes the file no property list.
BinaryDataLookup findBinaryDataValue(int fd, std::uint64_t fileSize, std::string_view key);

}  // namespace orvane::store
