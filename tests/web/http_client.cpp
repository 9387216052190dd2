/*
 * Sends requests to a server on the loopback address and reads what it answers in three ways: as a
 * whole reply parsed by Boost.Beast, as raw bytes over a plain socket, or as an event stream taken
 * block by block. The parsed ways share one non-blocking read loop that sleeps in poll() until a
 * deadline, and the raw socket waits with the same poll before each recv(). Bytes that come early
 * are kept between calls: the raw connection appends them to one growing string, the stream to a
 * string cut as blocks are handed out.
 */
#include "http_client.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace orvane::testing {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Covers a whole reply, or the head of an event stream, not each read: the deadline is set once
// before the first read, so an answer trickling in cannot extend it.
constexpr auto kReadTimeout = std::chrono::seconds(10);

std::string lower(std::string text) {
  // The cast to unsigned char matters because std::tolower is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

using Clock = std::chrono::steady_clock;

// The socket uses `io`, so the caller's io_context must outlive it. A refused connection throws.
tcp::socket connectTo(asio::io_context& io, std::uint16_t port) {
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port));
  return socket;
}

// Waits until `fd` has something to read (or its end) or `deadline` passes. A signal (the live
// host reaps the openers it starts) does not end the wait.
bool readable(int fd, Clock::time_point deadline) {
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    // A deadline already passed is clamped to 0, which still polls once; a negative timeout would
    // make poll() wait for ever.
    const int n = ::poll(&p, 1, static_cast<int>(std::max<long>(left, 0)));
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

// Reads into `parser` until `done(parser)`, an error, or the deadline. The socket is read
// without blocking, each read after poll() says something came.
template <class Parser, class Done>
beast::error_code readUntil(tcp::socket& socket, beast::flat_buffer& buffer, Parser& parser,
                            Clock::time_point deadline, Done done) {
  socket.non_blocking(true);
  beast::error_code ec;
  while (!done(parser)) {
    // Cleared on each round, so that a would_block already waited out is not returned as the
    // result once `done` holds.
    ec = {};
    http::read_some(socket, buffer, parser, ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
      // Running out of time has its own error code, which lets the event reader tell a quiet
      // stream from one that has ended.
      if (!readable(socket.native_handle(), deadline)) return asio::error::timed_out;
      continue;
    }
    if (ec) return ec;
  }
  return ec;
}

beast::error_code readWhole(tcp::socket& socket, beast::flat_buffer& buffer,
                            http::response_parser<http::string_body>& parser) {
  return readUntil(socket, buffer, parser, Clock::now() + kReadTimeout,
                   [](auto& p) { return p.is_done(); });
}

template <class Fields>
void copyHeaders(const Fields& fields, HttpReply& reply) {
  for (const auto& field : fields) {
    const std::string name = lower(std::string(field.name_string()));
    reply.headers[name] = std::string(field.value());
    reply.headerNames.push_back(name);
  }
}

HttpReply replyOf(const http::response<http::string_body>& response) {
  HttpReply reply;
  reply.status = static_cast<int>(response.result_int());
  copyHeaders(response.base(), reply);
  reply.body = response.body();
  return reply;
}

int connectRaw(std::uint16_t port, std::optional<int> receiveBuffer = std::nullopt) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // Set before connect(), because the receive window is first announced during the handshake.
  if (receiveBuffer) ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &*receiveBuffer, sizeof(int));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // No object owns the descriptor yet, so it is closed here before the throw; the destructor of a
  // RawConnection whose constructor throws does not run.
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(s);
    throw std::runtime_error("cannot connect to the server");
  }
  return s;
}

}  // namespace

HttpReply httpRequest(std::uint16_t port, const std::string& method, const std::string& target,
                      const Headers& headers, const std::string& body, bool noHost) {
  asio::io_context io;
  auto socket = connectTo(io, port);
  http::request<http::string_body> request;
  request.method_string(method);
  request.target(target);
  request.version(11);
  bool hostGiven = noHost;
  for (const auto& [name, value] : headers) {
    // insert() keeps repeated names as separate header lines, where set() would leave just the
    // last.
    request.insert(name, value);
    if (lower(name) == "host") hostGiven = true;
  }
  if (!hostGiven) request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  request.set(http::field::connection, "close");
  request.body() = body;
  // Adds the Content-Length. A POST or PUT with an empty body says 0, while a GET without a body
  // carries no length at all.
  if (!body.empty() || method == "POST" || method == "PUT") request.prepare_payload();
  http::write(socket, request);
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // 64 << 20 is 64 MiB; a longer body ends in an error, and so in the throw below.
  parser.body_limit(std::uint64_t{64} << 20);
  // The answer to a HEAD may give a Content-Length with no body after it; without this the parser
  // would wait for those bytes.
  if (method == "HEAD") parser.skip(true);
  if (const auto ec = readWhole(socket, buffer, parser)) {
    throw std::runtime_error(method + " " + target + ": no answer: " + ec.message());
  }
  return replyOf(parser.get());
}

std::optional<HttpReply> rawRequest(std::uint16_t port, const std::string& bytes) {
  asio::io_context io;
  auto socket = connectTo(io, port);
  asio::write(socket, asio::buffer(bytes));
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // Any failure to read a whole answer gives none: a close, bytes that are not HTTP, or the
  // timeout.
  if (readWhole(socket, buffer, parser)) return std::nullopt;
  return replyOf(parser.get());
}

RawConnection::RawConnection(std::uint16_t port) : socket_(connectRaw(port)) {}

RawConnection::RawConnection(std::uint16_t port, int receiveBuffer)
    : socket_(connectRaw(port, receiveBuffer)) {}

RawConnection::~RawConnection() {
  ::close(socket_);
}

void RawConnection::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test program. The rest of `bytes` is then dropped silently; closedWithin() is
    // how a caller learns of the close.
    const auto n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

bool RawConnection::closedWithin(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  char buffer[4096];
  while (true) {
    if (!readable(socket_, deadline)) return false;
    const auto n = ::recv(socket_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    // Both an orderly end (0) and an error such as a reset count as closed.
    if (n <= 0) return true;
    // The end shows up only after all queued bytes are read, so they are taken first. They stay in
    // read_, where a later readUntil() finds them even with a wait of 0.
    read_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::size_t RawConnection::readUntilCount(const std::string& text, std::size_t times,
                                          std::chrono::milliseconds wait) {
  const auto count = [&] {
    std::size_t n = 0;
    // Searches everything read since the connection opened, so a text split over two reads is
    // found. Moving on by one character counts overlaps: "aa" comes twice in "aaa".
    for (auto at = read_.find(text); at != std::string::npos; at = read_.find(text, at + 1)) ++n;
    return n;
  };
  const auto deadline = Clock::now() + wait;
  char buffer[4096];
  while (count() < times) {
    if (!readable(socket_, deadline)) break;
    const auto n = ::recv(socket_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    read_.append(buffer, static_cast<std::size_t>(n));
  }
  return count();
}

std::string RawConnection::readUntil(const std::string& text, std::chrono::milliseconds wait) {
  // The result may run past `text`, or lack it when the wait ran out or the connection closed.
  readUntilCount(text, 1, wait);
  return read_;
}

struct EventReader::State {
  // Declared before the socket, which is built on it and must be destroyed first.
  asio::io_context io;
  tcp::socket socket{io};
  // Lives as long as the stream, since a read may bring in more bytes than the parser has used;
  // they wait here for the next call.
  beast::flat_buffer buffer;
  http::response_parser<http::buffer_body> parser;
  std::string text;  // what has come and is not yet handed out
  bool ended = false;

  // Reads what comes until `deadline`, at least once; false when nothing came.
  bool readSome(Clock::time_point deadline) {
    if (ended) return false;
    char chunk[4096];
    // `chunk` lasts for this call alone, so the parser is given its address and full size afresh
    // every time.
    parser.get().body().data = chunk;
    parser.get().body().size = sizeof chunk;
    const auto ec = readUntil(socket, buffer, parser, deadline, [&](auto& p) {
      return p.is_done() || p.get().body().size < sizeof chunk;
    });
    // The parser lowers `size` to the room left: with 4000 of 4096 still free, 96 bytes came.
    const std::size_t got = sizeof chunk - parser.get().body().size;
    text.append(chunk, got);
    // need_buffer means just that the chunk is full, and timed_out that nothing more came yet;
    // neither ends the stream. Other errors do, after the bytes that came with them are stored.
    if (parser.is_done() ||
        (ec && ec != http::error::need_buffer && ec != asio::error::timed_out)) {
      ended = true;
    }
    return got > 0;
  }
};

EventReader::EventReader(std::uint16_t port) : state_(new State) {
  state_->socket = connectTo(state_->io, port);
  http::request<http::empty_body> request{http::verb::get, "/events", 11};
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  request.set(http::field::accept, "text/event-stream");
  http::write(state_->socket, request);
  // Stops at the end of the head. A refusal such as 503 does not throw; the caller sees it in
  // head().
  const auto ec =
      readUntil(state_->socket, state_->buffer, state_->parser, Clock::now() + kReadTimeout,
                [](auto& p) { return p.is_header_done(); });
  if (ec) throw std::runtime_error("GET /events: no answer: " + ec.message());
  head_.status = static_cast<int>(state_->parser.get().result_int());
  copyHeaders(state_->parser.get().base(), head_);
}

EventReader::~EventReader() {
  delete state_;
}

std::optional<std::string> EventReader::next(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (true) {
    // Looked for before the deadline and the end are checked, so blocks already received are
    // handed out even with a wait of 0 or after the close. From "a\n\nb\n\n" this call gives "a"
    // and leaves "b\n\n".
    const auto at = state_->text.find("\n\n");
    if (at != std::string::npos) {
      std::string block = state_->text.substr(0, at);
      state_->text.erase(0, at + 2);
      return block;
    }
    if (Clock::now() >= deadline || state_->ended) return std::nullopt;
    state_->readSome(deadline);
  }
}

bool EventReader::endsWithin(std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  while (!state_->ended) {
    if (Clock::now() >= deadline) return false;
    // What is read here stays in `text` for next(). With a wait of 0 nothing is read, and the
    // answer rests on what earlier calls saw.
    state_->readSome(deadline);
  }
  return true;
}

std::optional<StreamEvent> parseEventBlock(const std::string& block) {
  StreamEvent event;
  std::size_t start = 0;
  bool any = false;
  while (start <= block.size()) {
    const auto end = block.find('\n', start);
    // On the last line `end` is npos and substr() stops at the end of the block. For "event:
    // widget\ndata: 1" the first line ends at 13 and the second starts at 14.
    const std::string line = block.substr(start, end - start);
    if (line.starts_with("event: ")) {
      event.name = line.substr(7);
      any = true;
    } else if (line.starts_with("data: ")) {
      // Several data lines are joined with nothing between them: "data: a" and "data: b" give
      // "ab".
      event.data += line.substr(6);
      any = true;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A block with neither field, such as a keep-alive comment, is no event.
  if (!any) return std::nullopt;
  return event;
}

}  // namespace orvane::testing
