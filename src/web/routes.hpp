#pragma once
// The route table: which handler answers which method and path. A path that no route has is
// 404; a path a route has with another method is 405. Paths are matched exactly as sent, with
// no decoding, so an id is placed or it is not.
#include <string>
#include <string_view>
#include <vector>

#include "web/exchange.hpp"
#include "web/http.hpp"

namespace orvane::web {

struct Route {
  http::verb method;
  std::string_view path;  // "{id}" stands for one path segment
  Handler handler;
};

// Every route of the host.
const std::vector<Route>& routes();

struct RouteMatch {
  const Route* route = nullptr;  // none: see `allowed`
  std::string id;                // the id in the path, for routes that have one
  std::string allowed;           // no route: the methods the path has ("GET, PUT"), empty for 404
};

// The route of a request target (its query, after '?', is not part of the path).
RouteMatch matchRoute(http::verb method, std::string_view target);

}  // namespace orvane::web
