/*
 * Prepares the page and the bundle's JSON once, before connections are accepted.
 */
#include "web/server_context.hpp"

#include "catalogue/bundle_json.hpp"
#include "catalogue/orvane_widgets.hpp"
#include "records/json_writer.hpp"
#include "web/page.hpp"

namespace orvane::web {

void ServerContext::fixForTheRun(std::uint16_t boundPort, std::string runToken) {
  port = boundPort;
  token = std::move(runToken);
  // Uses the member, as `runToken` has been moved from.
  page = pageWithToken(token);
  records::JsonWriter w;
  catalogue::writeBundle(w, catalogue::OrvaneWidgets());
  bundleJson = w.take();
}

}  // namespace orvane::web
