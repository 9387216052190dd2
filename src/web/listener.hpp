#pragma once
// Accepts connections on 127.0.0.1 and gives each its session. A connection whose other end
// belongs to another user of the machine (or whose owner cannot be told) is closed as soon as it
// is accepted, unanswered. Past the cap on open connections a new one is closed as well, so a
// flood never uses up the descriptors the host needs; when the system runs out of them anyway,
// accepting pauses briefly.
#include <boost/asio/steady_timer.hpp>
#include <memory>

#include "web/http.hpp"
#include "web/peer_owner.hpp"
#include "web/server_context.hpp"

namespace orvane::web {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Binds and listens. Throws boost::system::system_error when the port cannot be had.
  Listener(std::shared_ptr<ServerContext> server, std::uint16_t port);

  std::uint16_t port() const;
  void start();
  void stop();

 private:
  void accept();
  void onAccept(beast::error_code ec, tcp::socket socket);

  std::shared_ptr<ServerContext> server_;
  tcp::acceptor acceptor_;
  asio::steady_timer pause_;
  PeerOwners owners_;
  std::size_t cap_;  // open connections at most
  bool stopped_ = false;
};

}  // namespace orvane::web
