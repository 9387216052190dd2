#pragma once
// The JSON the host prints for a view tree. The writer lives with the views
// (views/view_json.hpp), where the live host finds it too.
#include "views/view_json.hpp"

namespace orvane::host {

using views::writeViewTree;

}  // namespace orvane::host
