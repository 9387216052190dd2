#include "store/property_list_limits.hpp"

#include <vector>

#include "store/binary_property_list.hpp"

namespace orvane::store {
namespace {

constexpr std::string_view kBinaryMagic = "bplist00";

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
  if (bytes.starts_with(kBinaryMagic)) return binaryGraphWithinParserLimits(bytes);
  return xmlWithinLimits(bytes);
}

}  // namespace orvane::store
