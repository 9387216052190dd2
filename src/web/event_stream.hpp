#pragma once
// An open `GET /events`: the connection after its request, sending one `widget` event per
// placement at once, then every event of the live host as it comes, and a comment line whenever
// the keep-alive interval passes. At most one write is under way; what comes meanwhile waits in a
// bounded queue (event_queue.hpp), so a reader that is slow only gets fewer, newer events.
#include <array>
#include <boost/asio/steady_timer.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "web/event_queue.hpp"
#include "web/http.hpp"
#include "web/server_context.hpp"

namespace orvane::web {

class EventStream : public Connection, public std::enable_shared_from_this<EventStream> {
 public:
  // `version` and `keepAlive` are the request's; HTTP/1.0 readers get a body that ends when
  // the connection does, others a chunked one.
  EventStream(tcp::socket socket, std::shared_ptr<ServerContext> server, unsigned version,
              bool keepAlive);
  ~EventStream() override;

  void start();
  // Ends the stream: what is under way is finished with the last chunk, then it closes.
  void close() override;

 private:
  void push(const live::Event& event);
  void writeMore();
  void onWritten(beast::error_code ec);
  void keepAliveLater();
  // Starts a write, counting what the socket takes.
  using WriteDone = std::function<void(beast::error_code, std::size_t)>;
  void writeCounted(const std::function<void(WriteDone)>& write);
  // Looks every while at what the reader has taken of what was sent; one that has taken nothing
  // of it for the stall timeout is closed, so that it holds neither a slot nor the kernel's
  // buffers for ever.
  void watchStall();
  void watchReader();
  void stopListening();
  void shut();

  beast::tcp_stream stream_;
  std::shared_ptr<ServerContext> server_;
  http::response<http::empty_body> head_;
  http::response_serializer<http::empty_body> serializer_{head_};
  bool chunked_;
  EventQueue queue_;
  std::string sending_;
  bool writing_ = true;  // the head goes first
  bool commentDue_ = false;
  bool ending_ = false;
  bool closed_ = false;
  std::optional<std::uint64_t> subscription_;
  asio::steady_timer keepAlive_;
  asio::steady_timer stall_;
  std::uint64_t written_ = 0;      // bytes the socket took from the stream
  std::uint64_t writtenSeen_ = 0;  // ... when last looked
  std::size_t waitingSeen_ = 0;    // bytes not yet taken by the reader, when last looked
  std::chrono::steady_clock::time_point takenAt_;  // the reader last took something (or start)
  std::array<char, 512> dropped_{};  // what the reader sends, read only to see it leave
};

}  // namespace orvane::web
