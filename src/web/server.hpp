#pragma once
// The host's HTTP server: listens on 127.0.0.1, answers every route of the interface from the
// live host's state, and streams its events. Everything runs on the loop that carries the live
// host; every member is called on it.
#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "live/live_host.hpp"
#include "web/server_options.hpp"

namespace orvane::web {

struct ServerContext;
class Listener;

class Server {
 public:
  // Binds 127.0.0.1 at the options' port and makes the run's token; nothing is accepted before
  // start(). Throws boost::system::system_error when the port cannot be had.
  Server(boost::asio::io_context& loop, live::LiveHost& live, ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  std::uint16_t port() const;
  const std::string& token() const;

  void start();
  // Stops accepting, ends the event streams and closes every connection. The live host is not
  // used again.
  void stop();
  // Whether nothing it began is still under way (a store report being made, say); when something
  // is, destroying it waits for that.
  bool idle() const;

 private:
  std::shared_ptr<ServerContext> context_;
  std::shared_ptr<Listener> listener_;
};

}  // namespace orvane::web
