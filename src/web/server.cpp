/*
 * Ties one listener to the context its connections share, from binding the port to closing them
 * all. Everything but the bare stop flag, a null live host, lives behind the two shared pointers.
 */
#include "web/server.hpp"

#include <vector>

#include "web/listener.hpp"
#include "web/server_context.hpp"
#include "web/token.hpp"

namespace orvane::web {

Server::Server(boost::asio::io_context& loop, live::LiveHost& live, ServerOptions options)
    : context_(std::make_shared<ServerContext>(loop, live, options)) {
  listener_ = std::make_shared<Listener>(context_, options.port);
  // The port is read back from the listener because options.port may be 0.
  context_->fixForTheRun(listener_->port(), makeToken());
}

Server::~Server() {
  stop();
}

std::uint16_t Server::port() const {
  return context_->port;
}

const std::string& Server::token() const {
  return context_->token;
}

void Server::start() {
  listener_->start();
}

void Server::stop() {
  if (!context_->live) return;
  listener_->stop();
  // Copied because a session's destructor erases it from this set, which would break a loop over
  // the set itself.
  const std::vector<Connection*> open(context_->connections.begin(), context_->connections.end());
  for (auto* connection : open) connection->close();
  context_->storeReports.stop();
  context_->live = nullptr;
}

bool Server::idle() const {
  return !context_->storeReports.busy();
}

}  // namespace orvane::web
