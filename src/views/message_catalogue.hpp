#pragma once
// A compiled message catalogue, the binary file that msgfmt writes from a translator's .po file
// (`<locale folder>/<language>/LC_MESSAGES/<domain>.mo`), read from its bytes.
//
// The file: a header of 32-bit words in the writer's byte order (magic 0x950412de, revision,
// the number of messages, the offsets of the originals' and the translations' tables), then
// for each message the length and offset of its original and of its translation. An original
// with a plural is "singular\0plural"; its translation holds the forms, "form0\0form1\0...".
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::views {

struct MessageCatalogue {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Each message's translation by its original (the singular of a message with plurals): one
  // text, or the plural forms in order. A message in a context is kept under "context\x04original".
  std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> messages;
  // The translation of the empty original: the catalogue's "Name: value" lines.
  std::string header;
};

// None when the bytes are not a catalogue: a wrong magic number, a major revision other than 0
// or 1, a table or a string that lies outside the bytes, or a header that names a character set
// other than UTF-8 (the texts are shown as they are, never converted). A message whose
// translation is empty or not UTF-8 is left out: its original shows in its place.
// Revision 1's system-dependent messages (those built from <inttypes.h> macros) are not read.
std::optional<MessageCatalogue> readMessageCatalogue(std::string_view bytes);

}  // namespace orvane::views
