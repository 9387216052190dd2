#pragma once
// The JSON the host prints for a view tree.
#include "records/json_writer.hpp"
#include "views/node.hpp"

namespace orvane::host {

void writeViewTree(records::JsonWriter& w, const views::Node& node);

}  // namespace orvane::host
