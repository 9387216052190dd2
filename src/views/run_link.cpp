/*
 * Builds the link by percent-encoding the name byte by byte, appending it to the fixed prefix and
 * passing the whole text through urlFromString.
 */
#include "views/run_link.hpp"

#include "views/deep_link.hpp"

namespace orvane::views {

std::string percentEncodedQueryValue(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters per byte, so the loop never has to reallocate.
  out.reserve(text.size() * 3);
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would otherwise be negative and index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      // A space (0x20) becomes "%20", and "é" (0xC3 0xA9) becomes "%C3%A9".
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

std::optional<std::string> runPipelineLink(std::string_view pipelineName) {
  std::string text(kRunPipelineLinkPrefix);
  text += percentEncodedQueryValue(pipelineName);
  return urlFromString(text);
}

}  // namespace orvane::views
