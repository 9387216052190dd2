#pragma once
// The host's notices as `GET /api/notices` and the `notice` event give them:
// {"notices": [{"key": K, "text": T}, ...]}, in the order they were first set.
#include <string>
#include <vector>

#include "live/live_host.hpp"

namespace orvane::web {

std::string noticesJson(const std::vector<live::Notice>& notices);

}  // namespace orvane::web
