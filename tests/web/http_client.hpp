#pragma once
// A plain blocking HTTP client for the tests: one request per connection, or raw bytes, against
// the server on 127.0.0.1. Every read gives up after a while, so a server that hangs fails the
// test instead of stopping it.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::testing {

struct HttpReply {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case; the last of repeated ones
  std::vector<std::string> headerNames;        // every name in lower case, in order
  std::string body;

  std::string header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
  bool has(const std::string& lowerName) const { return headers.count(lowerName) != 0; }
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// `Host: 127.0.0.1:PORT` is sent unless `headers` names a Host (or `noHost`).
HttpReply httpRequest(std::uint16_t port, const std::string& method, const std::string& target,
                      const Headers& headers = {}, const std::string& body = {},
                      bool noHost = false);

// Sends `bytes` as they are and reads the one answer that comes back (none when the server
// closes without answering).
std::optional<HttpReply> rawRequest(std::uint16_t port, const std::string& bytes);

// A connection held open by the test.
class RawConnection {
 public:
  explicit RawConnection(std::uint16_t port);
  // With the socket's receive buffer at `receiveBuffer` bytes (the system's least, for a small
  // number): a reader that never reads then takes almost nothing.
  RawConnection(std::uint16_t port, int receiveBuffer);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void send(const std::string& bytes);
  // True when the server closes the connection within `wait` (reading and dropping whatever
  // comes first); false when it is still open then.
  bool closedWithin(std::chrono::milliseconds wait);
  // Reads until `text` has come or `wait` has passed; everything read so far.
  std::string readUntil(const std::string& text, std::chrono::milliseconds wait);
  // Reads until `text` has come `times` times in all or `wait` has passed; how often it came.
  std::size_t readUntilCount(const std::string& text, std::size_t times,
                             std::chrono::milliseconds wait);

 private:
  int socket_ = -1;
  std::string read_;
};

// An open `GET /events`, read one event block at a time.
class EventReader {
 public:
  explicit EventReader(std::uint16_t port);
  ~EventReader();
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  const HttpReply& head() const { return head_; }
  // The next block of the stream (an event or a comment, without its empty line), or none when
  // nothing whole comes within `wait` or the stream ends.
  std::optional<std::string> next(std::chrono::milliseconds wait = std::chrono::seconds(10));
  // True when the stream ends (closed by the server) within `wait`.
  bool endsWithin(std::chrono::milliseconds wait);

 private:
  struct State;
  State* state_;
  HttpReply head_;
};

// The `event:` name and the `data:` text of an event block.
struct StreamEvent {
  std::string name;
  std::string data;
};
std::optional<StreamEvent> parseEventBlock(const std::string& block);

}  // namespace orvane::testing
