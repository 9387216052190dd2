#pragma once
// The clients of the load run, all on one io_context (one thread, so nothing here is locked):
// readers that hold `GET /events` open and keep each placement's versions as the events give
// them, and pollers that ask for `/api/widgets` and the placements' pictures again and again on
// one kept-alive connection. Whatever they find wrong goes into the run's findings.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvane::testing::load {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

using Versions = std::map<std::string, std::uint64_t>;  // by placement id

// What the clients saw, counted, and what was wrong with it: every problem counted by its kind,
// the first few of each kept whole.
struct Findings {
  std::uint64_t requests = 0;  // answered, of every kind
  std::uint64_t pictures = 0;
  std::uint64_t entriesChecked = 0;  // entries whose records were checked (each text once)
  std::uint64_t events = 0;          // widget events read
  std::map<std::string, std::uint64_t> problemCounts;
  std::vector<std::string> problems;
  std::map<std::string, std::string> checkedEntries;  // the last entry text checked, by id

  void problem(const std::string& kind, const std::string& detail);
  bool clean() const { return problemCounts.empty(); }
};

// One `GET /events`, read for as long as it stays open.
class StreamReader : public std::enable_shared_from_this<StreamReader> {
 public:
  StreamReader(asio::io_context& io, std::uint16_t port, Findings& findings);
  void start();
  // Closes it from this side; the stream ending after this is no problem.
  void close();
  bool connected() const { return connected_; }
  bool closed() const { return closed_; }
  const Versions& versions() const { return versions_; }

 private:
  void readMore();
  void take(const std::string& block);
  void ended(const std::string& why);

  tcp::socket socket_;
  std::uint16_t port_;
  Findings& findings_;
  beast::flat_buffer buffer_;
  http::request<http::empty_body> request_;
  http::response_parser<http::buffer_body> parser_;
  char chunk_[4096];
  std::string text_;
  Versions versions_;
  bool connected_ = false, closing_ = false, closed_ = false;
};

// A client that asks, one request after the other on one connection: the placed widgets (each
// entry's records checked), then the PNG and the SVG of one placement, the next one each time.
class Poller : public std::enable_shared_from_this<Poller> {
 public:
  Poller(asio::io_context& io, std::uint16_t port, Findings& findings, std::size_t first);
  void start();
  // Finishes the request under way, then closes.
  void stop() { stopping_ = true; }
  bool closed() const { return closed_; }

 private:
  enum class Asked { widgets, png, svg };
  void ask(Asked what);
  void answered(Asked what, beast::error_code ec);
  void checkWidgets(const std::string& body);
  void checkPicture(Asked what);
  void seen(const std::string& id, std::uint64_t version, const char* where);
  void close();

  beast::tcp_stream stream_;
  std::uint16_t port_;
  Findings& findings_;
  std::size_t next_;  // which placement's pictures come next
  std::vector<std::string> ids_;
  std::string pictureId_;
  Versions versions_;
  beast::flat_buffer buffer_;
  http::request<http::empty_body> request_;
  std::unique_ptr<http::response_parser<http::string_body>> parser_;
  bool stopping_ = false, closed_ = false;
};

}  // namespace orvane::testing::load
