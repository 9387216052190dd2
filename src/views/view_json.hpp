#pragma once
// A view tree as JSON: the form `view` prints and the live host hands out.
#include "records/json_writer.hpp"
#include "views/node.hpp"

namespace orvane::views {

void writeViewTree(records::JsonWriter& w, const Node& node);

}  // namespace orvane::views
