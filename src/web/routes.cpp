/*
 * Finds the handler for a request by walking one fixed table from the top and fitting each row's
 * pattern to the path. The first row that fits in both path and method wins. Rows that fit in path
 * alone leave their methods behind, which tells a 405 from a 404.
 */
#include "web/routes.hpp"

#include <optional>

#include "web/handlers.hpp"

namespace orvane::web {
namespace {

constexpr std::string_view kId = "{id}";

// The id a path holds in the place of "{id}", "" for a path without one; none when it does not
// fit. An id is one segment, never empty.
std::optional<std::string> fit(std::string_view pattern, std::string_view path) {
  const auto at = pattern.find(kId);
  if (at == std::string_view::npos) {
    if (pattern != path) return std::nullopt;
    return std::string();
  }
  const auto before = pattern.substr(0, at), after = pattern.substr(at + kId.size());
  // The length test keeps the id from being empty and the two fixed ends from overlapping:
  // "/widgets/.png" has 13 characters, 9 before and 4 after, so it does not fit.
  if (path.size() <= before.size() + after.size() || !path.starts_with(before) ||
      !path.ends_with(after)) {
    return std::nullopt;
  }
  const auto id = path.substr(before.size(), path.size() - before.size() - after.size());
  // Without this, "/api/widgets/a/view" would also fit "/api/widgets/{id}", with the id "a/view".
  if (id.find('/') != std::string_view::npos) return std::nullopt;
  return std::string(id);
}

}  // namespace

const std::vector<Route>& routes() {
  using http::verb;
  // Built once and never changed, since a RouteMatch points into it.
  static const std::vector<Route> kRoutes{
      {verb::get, "/", &servePage},
      {verb::get, "/page.css", &serveStyle},
      {verb::get, "/page.js", &serveScript},
      {verb::get, "/api/bundle", &serveBundle},
      {verb::get, "/api/widgets", &serveWidgets},
      {verb::get, "/api/widgets/{id}", &serveWidget},
      {verb::get, "/api/widgets/{id}/view", &serveView},
      {verb::get, "/api/widgets/{id}/taps", &serveTaps},
      {verb::get, "/widgets/{id}.png", &servePng},
      {verb::get, "/widgets/{id}.svg", &serveSvg},
      {verb::get, "/previews/{id}.png", &servePreview},
      {verb::get, "/events", &serveEvents},
      {verb::post, "/api/tap", &tap},
      {verb::get, "/api/notices", &serveNotices},
      {verb::get, "/api/store", &serveStore},
      {verb::get, "/api/layout", &serveLayout},
      {verb::put, "/api/layout", &changeLayout},
  };
  return kRoutes;
}

RouteMatch matchRoute(http::verb method, std::string_view target) {
  const auto path = target.substr(0, target.find('?'));
  RouteMatch match;
  for (const auto& route : routes()) {
    auto id = fit(route.path, path);
    if (!id) continue;
    if (route.method == method) {
      match.route = &route;
      match.id = std::move(*id);
      return match;
    }
    // The search goes on, as a later row may take the method: PUT on "/api/layout" passes the GET
    // row first, while DELETE ends with "GET, PUT".
    const auto name = http::to_string(route.method);
    if (match.allowed.find(name) == std::string::npos) {
      if (!match.allowed.empty()) match.allowed += ", ";
      match.allowed += name;
    }
  }
  return match;
}

}  // namespace orvane::web
