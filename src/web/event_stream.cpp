/*
 * Sends the live host's events to one reader over a socket the object owns. start() queues the
 * present widgets, subscribes and sends the head; after that, a finished write leads through
 * onWritten() to writeMore(), which sends whatever has gathered meanwhile. The writing_ flag keeps
 * writes from overlapping. Timers and the subscription hold weak pointers, while a pending read or
 * write holds a shared one and so keeps the object alive. Ending goes through shut(), whose
 * closed_ flag stops handlers that run late.
 */
#include "web/event_stream.hpp"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <boost/asio/write.hpp>

#include "web/responses.hpp"

namespace orvane::web {
namespace {

constexpr std::string_view kComment = ": keep-alive\n\n";
// How long the last chunk may take when the stream is ended.
constexpr auto kEndTimeout = std::chrono::seconds(1);
// How often, within the stall timeout, the stream looks at what its reader has taken.
constexpr int kStallLooks = 6;

}  // namespace

EventStream::EventStream(tcp::socket socket, std::shared_ptr<ServerContext> server,
                         unsigned version, bool keepAlive)
    : stream_(std::move(socket)),
      server_(std::move(server)),
      head_(http::status::ok, version),
      chunked_(version >= 11),
      keepAlive_(server_->loop),
      stall_(server_->loop) {
  // The set holds a bare pointer, so the destructor has to take it out again, as it does with the
  // stream count.
  server_->connections.insert(this);
  ++server_->eventStreams;
  addCommonHeaders(head_.base());
  head_.set(http::field::content_type, "text/event-stream");
  head_.set(http::field::cache_control, "no-store");
  // Without chunks only the end of the connection marks the end of the body, so keep-alive cannot
  // be promised then.
  head_.keep_alive(chunked_ && keepAlive);
  head_.chunked(chunked_);
}

EventStream::~EventStream() {
  stopListening();
  server_->connections.erase(this);
  --server_->eventStreams;
}

void EventStream::start() {
  auto& live = *server_->live;
  // writing_ starts out true, so these wait in the queue until the head's write has finished.
  for (const auto& widget : live.widgets()) {
    if (widget) queue_.push(live::WidgetEvent{widget->id, widget->version});
  }
  // weak_from_this() yields nothing until a shared_ptr owns the object, so this cannot be done in
  // the constructor.
  subscription_ = live.subscribe([weak = weak_from_this()](const live::Event& event) {
    if (auto self = weak.lock()) self->push(event);
  });
  writeCounted([this](auto done) { http::async_write_header(stream_, serializer_, done); });
  keepAliveLater();
  // Set before the first look: from the clock's epoch, a head still waiting in the socket could
  // already count as a stall.
  takenAt_ = std::chrono::steady_clock::now();
  watchStall();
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
  if (text.empty()) {
    // With nothing left to send, an unchunked body ends by closing, while a chunked one first
    // needs its last chunk. sending_ is empty here, which is how onWritten() recognises that write
    // and shuts the stream.
    if (!ending_) return;
    if (!chunked_) return shut();
    writing_ = true;
    stream_.expires_after(kEndTimeout);
    writeCounted([this](auto done) { asio::async_write(stream_, http::make_chunk_last(), done); });
    return;
  }
  writing_ = true;
  // The write refers to these bytes without copying them, so they stay in a member, untouched
  // until onWritten() clears them.
  sending_ = std::move(text);
  writeCounted([this](auto done) {
    if (chunked_) {
      asio::async_write(stream_, http::make_chunk(asio::buffer(sending_)), done);
    } else {
      asio::async_write(stream_, asio::buffer(sending_), done);
    }
  });
}

void EventStream::writeCounted(const std::function<void(WriteDone)>& write) {
  write([self = shared_from_this()](beast::error_code ec, std::size_t n) {
    self->written_ += n;
    self->onWritten(ec);
  });
}

void EventStream::watchStall() {
  // What was sent and not yet taken by the reader (on loopback: not yet in its receive buffer).
  int waiting = 0;
  if (::ioctl(stream_.socket().native_handle(), SIOCOUTQ, &waiting) != 0) waiting = 0;
  const auto now = std::chrono::steady_clock::now();
  const auto waitingNow = static_cast<std::size_t>(std::max(waiting, 0));
  // With 1000 bytes waiting last time, 500 sent since and 1200 waiting now, 1500 > 1200 shows that
  // 300 were taken. With 1500 waiting now, none were.
  const std::uint64_t sentSince = written_ - writtenSeen_;
  // Taken since last time: what waited then and what was sent since, less what waits now.
  const bool took = waitingNow == 0 || waitingSeen_ + sentSince > waitingNow;
  if (took) takenAt_ = now;
  writtenSeen_ = written_;
  waitingSeen_ = waitingNow;
  if (now - takenAt_ >= server_->options.streamStallTimeout) return shut();
  // A timeout of 60 seconds gives a look every 10.
  stall_.expires_after(server_->options.streamStallTimeout / kStallLooks);
  stall_.async_wait([weak = weak_from_this()](beast::error_code ec) {
    auto self = weak.lock();
    if (ec || !self || self->closed_) return;
    self->watchStall();
  });
}

void EventStream::onWritten(beast::error_code ec) {
  writing_ = false;
  if (closed_) return;
  if (ec) return shut();
  if (ending_ && queue_.empty() && sending_.empty()) return shut();
  sending_.clear();
  writeMore();
}

void EventStream::keepAliveLater() {
  keepAlive_.expires_after(server_->options.keepAliveInterval);
  keepAlive_.async_wait([weak = weak_from_this()](beast::error_code ec) {
    auto self = weak.lock();
    if (ec || !self || self->closed_) return;
    // A flag, not a count: however many intervals pass during one slow write, a single comment
    // follows it.
    self->commentDue_ = true;
    self->writeMore();
    self->keepAliveLater();
  });
}

void EventStream::watchReader() {
  // The reader's hanging up arrives here as an error. Closing the socket in shut() also completes
  // this read, which releases its hold on the object.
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
  // Waiting events are discarded, so that writeMore() finds nothing and goes straight to the
  // ending.
  queue_.takeAll();
  commentDue_ = false;
  if (writing_) {
    // A write is under way to a reader that may never take it: close at once.
    return shut();
  }
  writeMore();
}

// Reached from close(), shut() and the destructor; the reset makes a repeated call harmless.
void EventStream::stopListening() {
  if (subscription_ && server_->live) server_->live->unsubscribe(*subscription_);
  subscription_.reset();
}

void EventStream::shut() {
  if (closed_) return;
  // Set before anything is cancelled, so that the handlers this wakes see it and return.
  closed_ = true;
  stopListening();
  keepAlive_.cancel();
  stall_.cancel();
  beast::error_code ignored;
  stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
  stream_.close();
}

}  // namespace orvane::web
