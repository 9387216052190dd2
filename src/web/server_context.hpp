#pragma once
// What every connection of one server shares: the live host it reads, the run's token and port,
// what is fixed for the run, and the open connections (so that they can be counted and closed).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "live/live_host.hpp"
#include "web/http.hpp"
#include "web/server_options.hpp"
#include "web/store_reports.hpp"

namespace orvane::web {

// One open connection: a request/answer session or an event stream.
class Connection {
 public:
  virtual ~Connection() = default;
  // Ends it at once (the server is stopping).
  virtual void close() = 0;
};

struct ServerContext {
  ServerContext(asio::io_context& l, live::LiveHost& host, ServerOptions o)
      : loop(l), live(&host), options(o) {}

  // Sets what is fixed for the run: the port bound, the token, and the page and the bundle's
  // JSON made once.
  void fixForTheRun(std::uint16_t boundPort, std::string runToken);

  asio::io_context& loop;
  live::LiveHost* live;  // none once the server has stopped
  ServerOptions options;
  std::uint16_t port = 0;  // the one bound
  std::string token;
  std::string page;        // the page at /, with the token written in
  std::string bundleJson;  // what `list` prints
  std::unordered_set<Connection*> connections;
  std::size_t connectionCap = SIZE_MAX;  // the listener's cap on open connections
  std::size_t eventStreams = 0;          // of the connections, those that are event streams

  // Whether another event stream may open: streams keep at most half of the connections.
  bool roomForAStream() const { return eventStreams < connectionCap / 2; }
  StoreReports storeReports{loop, *live};
};

}  // namespace orvane::web
