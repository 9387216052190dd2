/*
 * Decodes a tap's body through the RecordFields list declared beside TapRequest, so a new member
 * must be listed there to be read, and writes the tap's outcome as JSON.
 */
#include "web/tap_request.hpp"

#include "records/json_writer.hpp"
#include "records/parse.hpp"

namespace orvane::web {

std::optional<TapRequest> parseTapRequest(std::string_view body) {
  return records::decodeJSON<TapRequest>(body);
}

std::string tapResultJson(const live::TapResult& result) {
  records::JsonWriter w;
  w.beginObject().key("url");
  if (result.url) {
    w.string(*result.url);
  } else {
    w.null();
  }
  w.key("opened").boolean(result.opened);
  if (result.reason) w.key("reason").string(*result.reason);
  w.endObject();
  return w.take();
}

}  // namespace orvane::web
