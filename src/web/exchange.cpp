/*
 * Passes a handler's calls on to whoever asked, adding only the path's id and a short way to
 * answer with an error. The shared pointer keeps the asker alive for as long as an Exchange, or a
 * copy of it, exists.
 */
#include "web/exchange.hpp"

#include "web/responses.hpp"

namespace orvane::web {

Exchange::Exchange(std::shared_ptr<Asker> asker, std::string id)
    : asker_(std::move(asker)), id_(std::move(id)) {}

ServerContext& Exchange::server() const {
  return asker_->server();
}

live::LiveHost& Exchange::live() const {
  return *asker_->server().live;
}

const Request& Exchange::request() const {
  return asker_->request();
}

void Exchange::respond(Response response) const {
  asker_->respond(std::move(response));
}

void Exchange::respondPulled(PulledResponse response) const {
  asker_->respondPulled(std::move(response));
}

void Exchange::fail(http::status status, std::string_view text) const {
  respond(errorAnswer(request(), status, text));
}

void Exchange::openEventStream() const {
  asker_->openEventStream();
}

}  // namespace orvane::web
