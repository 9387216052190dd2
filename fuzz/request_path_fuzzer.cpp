// Requests put together from the pieces the request path judges: a method, a path of the route
// table with an id in it (a placement's, a name of the bundle's kinds and families, or any
// text), the Host, Origin and token headers right, wrong, missing or twice, other headers, and a
// tap or layout body of chosen values, or any bytes, sent with a length or in chunks. One to
// three of them go on one connection (fuzz/live_request_path.hpp says what every answer must
// be). Beside that, the pieces behind the router on their own: a route's id is one whole path
// segment that puts the path together again, and a layout that reads writes out to itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "catalogue/orvane_widgets.hpp"
#include "fuzz/live_request_path.hpp"
#include "web/routes.hpp"
#include "web/tap_request.hpp"

namespace {

using namespace orvane;
namespace http = web::http;

constexpr std::array kMethods{"GET", "POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH", "get"};
constexpr std::array kFamilies{"systemSmall", "systemMedium", "systemLarge", "accessoryCircular"};
constexpr std::array kHeaderNames{
    "Content-Type",   "If-None-Match", "Expect", "Connection",     "Accept", "Transfer-Encoding",
    "Content-Length", "Host",          "Origin", "X-Orvane-Token", "Cookie", "Upgrade"};

template <std::size_t N>
std::string pick(FuzzedDataProvider& in, const std::array<const char*, N>& names) {
  return names[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

std::string kind(FuzzedDataProvider& in) {
  const auto& bundle = catalogue::OrvaneWidgets();
  const auto at = in.ConsumeIntegralInRange<std::size_t>(0, bundle.size());
  return at < bundle.size() ? bundle[at].kind : in.ConsumeRandomLengthString(40);
}

std::string family(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? pick(in, kFamilies) : in.ConsumeRandomLengthString(20);
}

std::string id(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: {
      const auto placements = fuzzing::startingLayout().widgets;
      return placements[in.ConsumeIntegralInRange<std::size_t>(0, placements.size() - 1)].id();
    }
    case 1:
      return kind(in) + "-" + family(in);
    default:
      return in.ConsumeRandomLengthString(64);
  }
}

std::string target(FuzzedDataProvider& in) {
  const auto& routes = web::routes();
  const auto at = in.ConsumeIntegralInRange<std::size_t>(0, routes.size());
  if (at == routes.size()) return in.ConsumeRandomLengthString(128);
  std::string path(routes[at].path);
  if (const auto hole = path.find("{id}"); hole != std::string::npos) {
    path.replace(hole, 4, id(in));
  }
  if (in.ConsumeBool()) path += "?" + in.ConsumeRandomLengthString(16);
  return path;
}

std::string tapBody(FuzzedDataProvider& in) {
  records::JsonWriter w;
  w.beginObject().key("id").string(id(in));
  w.key("x").number(in.ConsumeFloatingPointInRange<double>(-20, 400));
  w.key("y").number(in.ConsumeFloatingPointInRange<double>(-20, 400));
  return w.endObject().take();
}

std::string layoutBody(FuzzedDataProvider& in) {
  records::JsonWriter w;
  w.beginObject().key("widgets").beginArray();
  for (auto n = in.ConsumeIntegralInRange(0, 15); n > 0; --n) {
    w.beginObject().key("kind").string(kind(in)).key("family").string(family(in)).endObject();
  }
  return w.endArray().endObject().take();
}

// One header given the right value, a wrong one, none, or twice.
void header(FuzzedDataProvider& in, web::Request& request, std::string_view name,
            const std::string& right) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      request.set(name, right);
      break;
    case 1:
      request.set(name, in.ConsumeRandomLengthString(80));
      break;
    case 2:
      break;
    case 3:
      request.insert(name, right);
      request.insert(name, right);
      break;
    default:
      request.set(name, right);
      request.insert(name, in.ConsumeRandomLengthString(80));
  }
}

// A route's id is one whole segment: put back in the route's path it gives the path asked.
void checkRouteIds(const std::string& asked) {
  for (const auto method : {http::verb::get, http::verb::post, http::verb::put}) {
    const auto match = web::matchRoute(method, asked);
    if (!match.route) continue;
    std::string path(match.route->path);
    if (const auto hole = path.find("{id}"); hole != std::string::npos) {
      if (match.id.empty() || match.id.find('/') != std::string::npos) {
        fuzzing::fail("an id that is not one path segment", asked);
      }
      path.replace(hole, 4, match.id);
    }
    if (path != asked.substr(0, asked.find('?'))) fuzzing::fail("a route of another path", asked);
  }
}

// A layout that reads writes out as text that reads to the same layout; a tap body that reads
// has finite coordinates.
void checkBodies(const std::string& body) {
  try {
    const auto layout = live::parseLayout(body);
    if (live::parseLayout(live::layoutJson(layout)) != layout) {
      fuzzing::fail("a layout that does not read back", body);
    }
  } catch (const live::LayoutError&) {
  }
  if (const auto tap = web::parseTapRequest(body)) {
    if (!std::isfinite(tap->x) || !std::isfinite(tap->y)) fuzzing::fail("a point not finite", body);
  }
}

std::string requestText(FuzzedDataProvider& in) {
  web::Request request;
  request.method_string(in.ConsumeBool() ? pick(in, kMethods) : in.ConsumeRandomLengthString(10));
  request.target(target(in));
  request.version(in.ConsumeBool() ? 11 : 10);
  const std::string port = std::to_string(fuzzing::kFuzzPort);
  header(in, request, "Host", (in.ConsumeBool() ? "127.0.0.1:" : "LocalHost:") + port);
  header(in, request, "Origin",
         (in.ConsumeBool() ? "http://127.0.0.1:" : "http://localhost:") + port);
  header(in, request, "X-Orvane-Token", std::string(fuzzing::kFuzzToken));
  for (auto n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
    request.insert(pick(in, kHeaderNames), in.ConsumeRandomLengthString(40));
  }
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      break;
    case 1:
      request.body() = tapBody(in);
      break;
    case 2:
      request.body() = layoutBody(in);
      break;
    default:
      request.body() = in.ConsumeRandomLengthString(512);
  }
  checkRouteIds(std::string(request.target()));
  checkBodies(request.body());
  if (in.ConsumeBool()) {
    request.chunked(true);
  } else {
    request.prepare_payload();
  }
  std::ostringstream text;
  text << request;
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::string bytes;
  for (auto n = in.ConsumeIntegralInRange(1, 3); n > 0; --n) bytes += requestText(in);
  fuzzing::fuzzConnection(bytes);
  return 0;
}
