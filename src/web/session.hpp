#pragma once
// One connection, from its opening to its close: it owns its buffer, its parser with the head and
// body limits, and its deadline, reads one request at a time, checks who asks, finds the route
// and hands the request to its handler (request_path.hpp), then waits for the next request on the
// same connection.
#include <memory>
#include <optional>
#include <string>

#include "web/exchange.hpp"
#include "web/http.hpp"
#include "web/request_path.hpp"
#include "web/routes.hpp"
#include "web/server_context.hpp"

namespace orvane::web {

class Session : public Connection, public Asker, public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<ServerContext> server);
  ~Session() override;

  void start();
  void close() override;

  ServerContext& server() const override { return *server_; }
  const Request& request() const override { return parser_->get(); }
  void respond(Response response) override;
  void respondPulled(PulledResponse response) override;
  // Hands the connection to an event stream; this session ends.
  void openEventStream() override;

 private:
  void readHead();
  void onHead(beast::error_code ec);
  void readBody();
  void onBody(beast::error_code ec);
  void dispatch();
  // Answers before the whole request is read: the rest of it is never looked at, so the
  // connection is closed after the answer.
  void refuse(const Refusal& refusal);
  // Sends a whole or a pulled answer, held until it is sent.
  template <class Message>
  void send(Message message, bool closeAfter);
  void onSent(beast::error_code ec, bool closeAfter);
  // Stops sending and reads what the client still sends until it closes (or briefly), so that
  // unread bytes do not reset the connection before the client has read the answer.
  void closeGently();
  void drain();

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<RequestParser> parser_;
  std::shared_ptr<ServerContext> server_;
  RouteMatch route_;
  std::shared_ptr<void> sending_;  // the answer being sent
  bool answered_ = false;          // the current request has its answer (or is being answered)
  bool closed_ = false;
  bool closeAtOnce_ = false;  // after the answer under way, without waiting for the client
  std::size_t drained_ = 0;   // bytes read and dropped while closing
};

}  // namespace orvane::web
