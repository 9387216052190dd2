#pragma once
// What the store watch saw, told to the store the live host holds: the entries changed in each
// record folder, a folder that appeared, went or was replaced, and, when changes were lost or the
// container or a folder on the way to it changed, that anything may have changed.
#include <vector>

#include "live/store_change.hpp"
#include "live/store_places.hpp"
#include "store/held_store.hpp"

namespace orvane::live {

void tellHeldStore(store::HeldStore& held, const std::vector<WatchedFolder>& folders,
                   const ChangeSet& changes);

}  // namespace orvane::live
