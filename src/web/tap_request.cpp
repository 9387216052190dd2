/*
 * Decodes a tap's body by the field table declared with TapRequest.
 */
#include "web/tap_request.hpp"

#include "records/parse.hpp"

namespace orvane::web {

std::optional<TapRequest> parseTapRequest(std::string_view body) {
  return records::decodeJSON<TapRequest>(body);
}

}  // namespace orvane::web
