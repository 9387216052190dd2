// Stand-in until the view trees' JSON lands: the node types only.
#include "host/view_json.hpp"

namespace orvane::host {
void writeViewTree(records::JsonWriter& w, const views::Node&) { w.beginObject().endObject(); }
}  // namespace orvane::host
