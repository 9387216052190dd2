/*
 * Runs a live host and its HTTP server on one io_context driven by a background thread, with a
 * temporary folder for the layout file. Construction waits until the host has reported ready and
 * the server has started. Teardown stops both on the running loop, joins the thread, then destroys
 * them.
 */
#include "live_server.hpp"

#include <boost/asio/post.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "records/date.hpp"

namespace orvane::testing {

// An empty file gives an empty string; only one that cannot be opened gives none.
std::optional<std::string> fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

LiveServer::LiveServer(const TempStore& store, LiveServerOptions options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-serve-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  layoutFile_ = folder_ / "config" / "layout.json";
  if (options.layoutJson) {
    std::filesystem::create_directories(layoutFile_.parent_path());
    std::ofstream(layoutFile_, std::ios::binary) << *options.layoutJson;
  }
  live::LiveOptions o;
  o.appGroup = store.group();
  o.clock = live::LiveClock::from(*records::parseRFC3339(kServeStart), 1);
  o.layoutFile = layoutFile_;
  o.opener = options.opener;
  o.drawProbe = std::move(options.drawProbe);
  o.refreshProbe = std::move(options.refreshProbe);
  live_ = std::make_unique<live::LiveHost>(loop_, o);
  server_ = std::make_unique<web::Server>(loop_, *live_, options.server);
  // Without this guard run() could return before the start below is posted.
  work_.emplace(loop_.get_executor());
  thread_ = std::thread([this] { loop_.run(); });

  std::promise<void> ready;
  boost::asio::post(loop_, [&] {
    live_->start([&] {
      server_->start();
      ready.set_value();
    });
  });
  // A host that never gets ready fails the test instead of stopping it.
  if (ready.get_future().wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
    // The destructor does not run when a constructor throws, and destroying a joinable thread
    // would terminate the program.
    work_.reset();
    loop_.stop();
    thread_.join();
    throw std::runtime_error("the live host did not get ready");
  }
}

LiveServer::~LiveServer() {
  // Needs the loop still running, since it waits for a posted call.
  stop();
  work_.reset();
  loop_.stop();
  thread_.join();
  server_.reset();
  live_.reset();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

// Calling this from the loop's own thread would deadlock: the wait would block the thread that
// must run `f`.
void LiveServer::onLoop(std::function<void(live::LiveHost&, web::Server&)> f) {
  std::promise<void> done;
  boost::asio::post(loop_, [&] {
    f(*live_, *server_);
    done.set_value();
  });
  done.get_future().get();
}

void LiveServer::stop() {
  if (stopped_) return;
  stopped_ = true;
  onLoop([](live::LiveHost& live, web::Server& server) {
    server.stop();
    live.stop();
  });
}

}  // namespace orvane::testing
