#pragma once
// The JSON the host prints for the bundle, for entries and for timelines. The writers live with
// the bundle (catalogue/bundle_json.hpp), where the live host finds them too.
#include "catalogue/bundle_json.hpp"

namespace orvane::host {

using catalogue::writeBundle;
using catalogue::writeEntry;
using catalogue::writeTimeline;

}  // namespace orvane::host
