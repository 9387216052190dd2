/*
 * Writes the notices as one JSON object, keeping the order of the vector; with no notices the
 * array is there but empty.
 */
#include "web/notices_json.hpp"

#include "records/json_writer.hpp"

namespace orvane::web {

std::string noticesJson(const std::vector<live::Notice>& notices) {
  records::JsonWriter w;
  w.beginObject().key("notices").beginArray();
  for (const live::Notice& n : notices) {
    w.beginObject();
    w.key("key").string(n.key);
    w.key("text").string(n.text);
    w.endObject();
  }
  w.endArray();
  w.endObject();
  return w.take();
}

}  // namespace orvane::web
