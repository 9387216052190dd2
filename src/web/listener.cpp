/*
 * Runs the accept loop: accept() waits for one connection, onAccept() judges it, hands it to a new
 * session or closes it, and calls accept() again. The pending handler holds a shared pointer, so
 * the listener must be owned by one before start() and lives on until stop() has ended the wait.
 * The constructor already binds, so port() works before start().
 */
#include "web/listener.hpp"

#include <sys/resource.h>

#include "web/session.hpp"

namespace orvane::web {
namespace {

constexpr auto kPauseWhenOutOfDescriptors = std::chrono::milliseconds(100);
constexpr std::size_t kDescriptorsKept = 64;

std::size_t descriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    // An unknown or unlimited number leaves the configured maximum to decide.
    return SIZE_MAX;
  }
  return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

// Sets 64 descriptors aside, or half of them when the limit is 128 or less. A limit of 1024 leaves
// room for 960 connections, and one of 100 for 50; at 128 both rules give 64.
std::size_t connectionCap(std::size_t configured, std::size_t descriptorLimit) {
  const std::size_t room = descriptorLimit > 2 * kDescriptorsKept
                               ? descriptorLimit - kDescriptorsKept
                               : descriptorLimit / 2;
  return std::min(configured, room);
}

Listener::Listener(std::shared_ptr<ServerContext> server, std::uint16_t port)
    : server_(std::move(server)),
      acceptor_(server_->loop),
      pause_(server_->loop),
      cap_(connectionCap(server_->options.maxConnections, descriptorLimit())) {
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen(asio::socket_base::max_listen_connections);
  server_->connectionCap = cap_;
}

std::uint16_t Listener::port() const {
  // Asked of the socket, so a listener made with port 0 reports the port the system chose.
  return acceptor_.local_endpoint().port();
}

void Listener::start() {
  accept();
}

void Listener::stop() {
  // Set before the cancelling, so that an accept or pause ending now does not start another
  // accept.
  stopped_ = true;
  pause_.cancel();
  beast::error_code ignored;
  acceptor_.close(ignored);
}

void Listener::accept() {
  if (stopped_) return;
  acceptor_.async_accept([self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
    self->onAccept(ec, std::move(socket));
  });
}

void Listener::onAccept(beast::error_code ec, tcp::socket socket) {
  if (stopped_) return;
  if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
      ec == asio::error::no_memory) {
    // The connection is still queued in the kernel, so accepting again at once would fail the same
    // way in a tight loop.
    pause_.expires_after(kPauseWhenOutOfDescriptors);
    pause_.async_wait([self = shared_from_this()](beast::error_code e) {
      if (!e) self->accept();
    });
    return;
  }
  if (!ec) {
    // The count comes first, so a connection over the cap costs no owner lookup.
    if (server_->connections.size() >= cap_ || !owners_.isOurs(socket)) {
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      std::make_shared<Session>(std::move(socket), server_)->start();
    }
  }
  accept();
}

}  // namespace orvane::web
