#pragma once
// A live host and its HTTP server on a store of the test's, running on a loop of their own
// thread, as `serve` runs them. The test talks to it through real sockets on 127.0.0.1.
#include <boost/asio/io_context.hpp>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "live/live_host.hpp"
#include "serve_store.hpp"
#include "support/temp_store.hpp"
#include "web/server.hpp"

namespace orvane::testing {

// The moment the tests' clocks start at.
inline constexpr const char* kServeStart = "2026-03-01T09:00:00Z";

struct LiveServerOptions {
  web::ServerOptions server = [] {
    web::ServerOptions o;
    o.port = 0;
    return o;
  }();
  std::optional<std::string> layoutJson;  // the layout file's text; none: no file
  std::string opener = "/bin/true";
  // The live host's probes (LiveOptions): a drawing or a timeline request that fails or waits.
  std::function<void(const std::string& id)> drawProbe;
  std::function<void(const std::string& id)> refreshProbe;
};

class LiveServer {
 public:
  LiveServer(const TempStore& store, LiveServerOptions options = {});
  ~LiveServer();
  LiveServer(const LiveServer&) = delete;
  LiveServer& operator=(const LiveServer&) = delete;

  std::uint16_t port() const { return server_->port(); }
  const std::string& token() const { return server_->token(); }
  const std::filesystem::path& layoutFile() const { return layoutFile_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Runs `f` on the loop and waits for it.
  void onLoop(std::function<void(live::LiveHost&, web::Server&)> f);
  // Stops the server (streams end, connections close) and the live host.
  void stop();

 private:
  std::filesystem::path folder_;
  std::filesystem::path layoutFile_;
  boost::asio::io_context loop_;
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work_;
  std::unique_ptr<live::LiveHost> live_;
  std::unique_ptr<web::Server> server_;
  std::thread thread_;
  bool stopped_ = false;
};

// The serve store (serve_store.hpp) and a server on it; `auto& [store, server] = served;`.
struct ServedStore {
  explicit ServedStore(LiveServerOptions options = {})
      : server((fillServeStore(store), store), std::move(options)) {}

  TempStore store;
  LiveServer server;
};

// A suite whose tests only read shares one served store: one start serves them all.
template <class Base>
class SharedServedStore : public Base {
 protected:
  static void SetUpTestSuite() { served_ = new ServedStore(); }
  static void TearDownTestSuite() {
    delete served_;
    served_ = nullptr;
  }
  // A fresh store and server in place of the shared ones, for the tests after one that left
  // them changed.
  static void restartServedStore() {
    delete served_;
    served_ = nullptr;
    served_ = new ServedStore();
  }
  static TempStore& store() { return served_->store; }
  static LiveServer& server() { return served_->server; }

 private:
  static inline ServedStore* served_ = nullptr;
};

// The text of a file, or none when there is none.
std::optional<std::string> fileText(const std::filesystem::path& file);

}  // namespace orvane::testing
