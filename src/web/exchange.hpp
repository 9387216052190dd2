#pragma once
// One request as its handler sees it: what was asked, the id its path names, and the way to
// answer, now or later from a callback on the loop (whoever asked is kept until then).
#include <memory>
#include <string>

#include "web/http.hpp"
#include "web/pulled_body.hpp"
#include "web/server_context.hpp"

namespace orvane::web {

// Whoever asked: it holds the whole request and takes its answer. A connection's session is one;
// the request path can be driven without a socket by another (request_path.hpp).
class Asker {
 public:
  virtual ~Asker() = default;
  virtual ServerContext& server() const = 0;
  virtual const Request& request() const = 0;
  // The answer. Only the first one counts; later ones are dropped.
  virtual void respond(Response response) = 0;
  // The same for an answer whose body is made while it is sent.
  virtual void respondPulled(PulledResponse response) = 0;
  // Turns the connection into an event stream, which is then the answer.
  virtual void openEventStream() = 0;
};

class Exchange {
 public:
  Exchange(std::shared_ptr<Asker> asker, std::string id);

  ServerContext& server() const;
  // The live host; only called while the server runs (a handler runs only then).
  live::LiveHost& live() const;
  const Request& request() const;
  // The id in the path, for the routes that have one.
  const std::string& id() const { return id_; }

  // Sends the answer. Called once.
  void respond(Response response) const;
  void respondPulled(PulledResponse response) const;
  void fail(http::status status, std::string_view text) const;
  // Turns the connection into an event stream.
  void openEventStream() const;

 private:
  std::shared_ptr<Asker> asker_;
  std::string id_;
};

using Handler = void (*)(const Exchange& exchange);

}  // namespace orvane::web
