#include "web/session.hpp"

#include <boost/asio/write.hpp>

#include "web/event_stream.hpp"
#include "web/responses.hpp"

namespace orvane::web {
namespace {

// How long an answer may take to be taken by the client, and how long a closing connection
// waits for the client to close its end.
constexpr auto kSendTimeout = std::chrono::seconds(30);
constexpr auto kCloseTimeout = std::chrono::seconds(2);
constexpr std::size_t kDrainedAtMost = std::size_t{1} << 20;

// Ends of the connection that get no answer: the client left, the deadline passed or the operation
// was cancelled. Success is not among them.
bool endsQuietly(beast::error_code ec) {
  return ec == http::error::end_of_stream || ec == beast::error::timeout ||
         ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
         ec == asio::error::eof;
}

}  // namespace

Session::Session(tcp::socket socket, std::shared_ptr<ServerContext> server)
    : stream_(std::move(socket)), server_(std::move(server)) {
  // The set holds plain pointers, so the destructor must take this one out again.
  server_->connections.insert(this);
}

Session::~Session() {
  server_->connections.erase(this);
}

void Session::start() {
  readHead();
}

void Session::close() {
  if (closed_) return;
  // Set before the socket is closed, because cancelled operations still run their handlers, which
  // check it.
  closed_ = true;
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
  stream_.close();
}

void Session::readHead() {
  if (closed_) return;
  // A parser serves one message, so each request gets a new one. `buffer_` stays as it is: it may
  // already hold the beginning of the next request.
  startParser(parser_);
  answered_ = false;
  route_ = {};
  stream_.expires_after(server_->options.requestTimeout);
  http::async_read_header(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHead(ec); });
}

void Session::onHead(beast::error_code ec) {
  if (closed_) return;
  if (ec == http::error::partial_message || endsQuietly(ec)) return close();
  // Other read errors are judged here too, so that they can be answered with a refusal.
  auto verdict = judgeHead(*server_, ec, *parser_);
  if (const auto* refused = std::get_if<Refusal>(&verdict)) return refuse(*refused);
  route_ = std::get<RouteMatch>(std::move(verdict));
  // A request without a body is complete with its head.
  if (parser_->is_done()) return dispatch();
  // A client that waits to be asked for its body (curl does, for bodies over a kilobyte) is.
  const auto& head = parser_->get().base();
  const auto expect = head.find(http::field::expect);
  if (expect != head.end() && beast::iequals(expect->value(), "100-continue")) {
    // Static, since the write goes on after this function returns.
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    asio::async_write(stream_, asio::buffer(kContinue),
                      [self = shared_from_this()](beast::error_code e, std::size_t) {
                        if (e) return self->close();
                        self->readBody();
                      });
    return;
  }
  readBody();
}

void Session::readBody() {
  if (closed_) return;
  http::async_read(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code e, std::size_t) { self->onBody(e); });
}

void Session::onBody(beast::error_code ec) {
  if (closed_) return;
  if (ec == http::error::partial_message || endsQuietly(ec)) return close();
  if (const auto refused = judgeBody(ec)) return refuse(*refused);
  dispatch();
}

void Session::dispatch() {
  // Nothing more is read until the answer is sent: the handler may answer later.
  stream_.expires_never();
  handle(route_, shared_from_this());
}

void Session::refuse(const Refusal& refusal) {
  const auto& head = parser_->get().base();
  // The connection can stay open only if the request was read to its end; otherwise its remaining
  // bytes would be taken for the next request.
  const bool whole = parser_->is_header_done() && parser_->is_done() && !refusal.endsConnection;
  send(refusalAnswer(refusal, head.version(), whole && parser_->get().keep_alive()), !whole);
}

void Session::respond(Response response) {
  if (closed_ || answered_) return;
  const bool closeAfter = !response.keep_alive();
  send(std::move(response), closeAfter);
}

void Session::respondPulled(PulledResponse response) {
  if (closed_ || answered_) return;
  const bool closeAfter = !response.keep_alive();
  send(std::move(response), closeAfter);
}

template <class Message>
void Session::send(Message message, bool closeAfter) {
  answered_ = true;
  if (closeAfter) message.keep_alive(false);
  auto held = std::make_shared<Message>(std::move(message));
  sending_ = held;
  stream_.expires_after(kSendTimeout);
  http::async_write(stream_, *held,
                    [self = shared_from_this(), closeAfter](beast::error_code ec, std::size_t) {
                      self->onSent(ec, closeAfter);
                    });
}

void Session::onSent(beast::error_code ec, bool closeAfter) {
  sending_.reset();
  if (closed_) return;
  if (ec) return close();
  if (closeAfter) return closeAtOnce_ ? close() : closeGently();
  readHead();
}

void Session::closeGently() {
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  buffer_.clear();
  drained_ = 0;
  // Set once for the whole draining, not renewed by each read.
  stream_.expires_after(kCloseTimeout);
  drain();
}

void Session::drain() {
  if (closed_) return;
  // Full reads of 16 KiB reach exactly 1 MiB after 64, which still allows one more.
  if (drained_ > kDrainedAtMost) return close();
  // The bytes are never committed to the buffer, so each read reuses the same space.
  stream_.async_read_some(buffer_.prepare(16 * 1024),
                          [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                            if (ec) return self->close();
                            self->drained_ += n;
                            self->drain();
                          });
}

void Session::openEventStream() {
  if (closed_ || answered_) return;
  if (!server_->roomForAStream()) {
    // Streams that are never read must not take every slot: this one is refused, and the
    // connection closed as soon as the answer is sent (not waiting for the client to close), so
    // that a flood of them leaves room for others.
    Response busy = errorAnswer(parser_->get(), http::status::service_unavailable,
                                "too many event streams are open");
    busy.set(http::field::retry_after, "5");
    closeAtOnce_ = true;
    return send(std::move(busy), true);
  }
  answered_ = true;
  closed_ = true;  // the stream owns the connection from here
  std::make_shared<EventStream>(stream_.release_socket(), server_, parser_->get().version(),
                                parser_->get().keep_alive())
      ->start();
}

}  // namespace orvane::web
