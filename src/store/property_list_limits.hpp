#pragma once
// Whether the property-list parser (libplist 2.2) may be handed a file's bytes. That parser
// recurses once per nested container, so a file nested a few hundred thousand levels deep
// overflows the stack, and it copies an object for every reference to it, so a binary file of a
// hundred bytes whose arrays share their elements expands to billions of nodes. Both are checked
// here, without recursion, before the parser sees the bytes; a file that fails the check holds no
// keys, as a file that is not a readable property list does.
#include <cstddef>
#include <string_view>

namespace orvane::store {

// More elements inside one another than any preferences file holds (they nest a few levels).
inline constexpr std::size_t kMaxPropertyListNesting = 512;

// Binary ("bplist00"): the object graph reachable from the top object is well formed (the parser
// rejects any file whose trailer, offsets, references or container lengths are out of range, and
// any file in which a container holds itself), nests at most kMaxPropertyListNesting containers,
// and expands to no more nodes than the file has bytes, as it does when no container is shared.
// XML (anything else): elements nest at most kMaxPropertyListNesting deep and every end tag closes
// the element that is open. Comments, CDATA sections, processing instructions and the document
// type are passed over.
bool withinPropertyListParserLimits(std::string_view bytes);

}  // namespace orvane::store
