#pragma once
// One request as its handler sees it: what was asked, the id its path names, and the way to
// answer, now or later from a callback on the loop (the connection is kept until then).
#include <memory>
#include <string>

#include "web/http.hpp"
#include "web/server_context.hpp"

namespace orvane::web {

class Session;

class Exchange {
 public:
  Exchange(std::shared_ptr<Session> session, std::string id);

  ServerContext& server() const;
  // The live host; only called while the server runs (a handler runs only then).
  live::LiveHost& live() const;
  const Request& request() const;
  // The id in the path, for the routes that have one.
  const std::string& id() const { return id_; }

  // Sends the answer. Called once.
  void respond(Response response) const;
  void fail(http::status status, std::string_view text) const;
  // Turns the connection into an event stream.
  void openEventStream() const;

 private:
  std::shared_ptr<Session> session_;
  std::string id_;
};

using Handler = void (*)(const Exchange& exchange);

}  // namespace orvane::web
