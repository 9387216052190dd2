/*
 * Sends live events to one HTTP reader through a chain of single writes: writeMore() sends all
 * that waits as one buffer, and onWritten() calls it again. The writing_ flag starts true, so
 * events pushed before the head is out stay queued. Pending reads and writes own the stream, while
 * the subscription and the timer hold it weakly. Both close() and any failure lead to shut(),
 * after which nothing more is sent.
 */
#include "web/event_stream.hpp"

#include <boost/asio/write.hpp>

#include "web/responses.hpp"

namespace orvane::web {
namespace {

constexpr std::string_view kComment = ": keep-alive\n\n";
// How long the last chunk may take when the stream is ended.
constexpr auto kEndTimeout = std::chrono::seconds(1);

}  // namespace

// The timer takes its loop from server_, because the parameter of that name has been moved from by
// then.
EventStream::EventStream(tcp::socket socket, std::shared_ptr<ServerContext> server,
                         unsigned version, bool keepAlive)
    : stream_(std::move(socket)),
      server_(std::move(server)),
      head_(http::status::ok, version),
      chunked_(version >= 11),
      keepAlive_(server_->loop) {
  server_->connections.insert(this);
  addCommonHeaders(head_.base());
  head_.set(http::field::content_type, "text/event-stream");
  head_.set(http::field::cache_control, "no-store");
  // An unchunked body ends only with the connection, so that connection cannot be kept.
  head_.keep_alive(chunked_ && keepAlive);
  head_.chunked(chunked_);
}

EventStream::~EventStream() {
  stopListening();
  server_->connections.erase(this);
}

// Needs a shared_ptr owner already, as the callbacks are made from weak_from_this() and
// shared_from_this().
void EventStream::start() {
  auto& live = *server_->live;
  for (const auto& widget : live.widgets()) {
    if (widget) queue_.push(live::WidgetEvent{widget->id, widget->version});
  }
  subscription_ = live.subscribe([weak = weak_from_this()](const live::Event& event) {
    if (auto self = weak.lock()) self->push(event);
  });
  http::async_write_header(
      stream_, serializer_,
      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWritten(ec); });
  keepAliveLater();
  watchReader();
}

void EventStream::push(const live::Event& event) {
  if (closed_ || ending_) return;
  queue_.push(event);
  writeMore();
}

void EventStream::writeMore() {
  if (writing_ || closed_) return;
  std::string text;
  for (const auto& event : queue_.takeAll()) text += eventText(event);
  if (commentDue_) text += kComment;
  commentDue_ = false;
  const auto done = [self = shared_from_this()](beast::error_code ec, std::size_t) {
    self->onWritten(ec);
  };
  if (text.empty()) {
    // Nothing to send leaves the chain idle until the next push() or keep-alive; when ending, only
    // the last chunk remains.
    if (!ending_) return;
    if (!chunked_) return shut();
    writing_ = true;
    stream_.expires_after(kEndTimeout);
    asio::async_write(stream_, http::make_chunk_last(), done);
    return;
  }
  writing_ = true;
  // The write reads this buffer until it completes, so it lives in a member that stays untouched
  // while writing_ is set.
  sending_ = std::move(text);
  if (chunked_) {
    asio::async_write(stream_, http::make_chunk(asio::buffer(sending_)), done);
  } else {
    asio::async_write(stream_, asio::buffer(sending_), done);
  }
}

void EventStream::onWritten(beast::error_code ec) {
  writing_ = false;
  if (closed_) return;
  if (ec) return shut();
  // Data writes leave sending_ filled, so an empty one here means the last chunk has gone out.
  if (ending_ && queue_.empty() && sending_.empty()) return shut();
  sending_.clear();
  writeMore();
}

void EventStream::keepAliveLater() {
  keepAlive_.expires_after(server_->options.keepAliveInterval);
  keepAlive_.async_wait([weak = weak_from_this()](beast::error_code ec) {
    auto self = weak.lock();
    if (ec || !self || self->closed_) return;
    // If a write is still under way the flag waits for it, so several missed intervals give one
    // comment.
    self->commentDue_ = true;
    self->writeMore();
    self->keepAliveLater();
  });
}

// Keeps a read pending so that a reader who leaves is noticed even when nothing is being sent.
// That read also keeps the stream alive until shut() makes it fail.
void EventStream::watchReader() {
  stream_.async_read_some(asio::buffer(dropped_),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (self->closed_) return;
                            if (ec) return self->shut();
                            self->watchReader();
                          });
}

void EventStream::close() {
  if (closed_ || ending_) return;
  ending_ = true;
  stopListening();
  keepAlive_.cancel();
  queue_.takeAll();
  commentDue_ = false;
  if (writing_) {
    // A write is under way to a reader that may never take it: close at once.
    return shut();
  }
  writeMore();
}

void EventStream::stopListening() {
  // Clearing the subscription lets close(), shut() and the destructor all call this, in whatever
  // order.
  if (subscription_ && server_->live) server_->live->unsubscribe(*subscription_);
  subscription_.reset();
}

void EventStream::shut() {
  if (closed_) return;
  // Set first, so handlers that complete because of the closing below return at once.
  closed_ = true;
  stopListening();
  keepAlive_.cancel();
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
  stream_.close();
}

}  // namespace orvane::web
