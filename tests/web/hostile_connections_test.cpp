// Connections that try to wear the host down or slip a request past its checks: a body whose end
// cannot be told followed by a second request, a hundred clients that send a byte a second, more
// connections than the cap, counted in the host's own descriptors, and event streams that are
// never read.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "http_client.hpp"
#include "live_server.hpp"
#include "load/process_figures.hpp"
#include "serve_process.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"
#include "web/server_options.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using load::openDescriptors;

constexpr auto kPatience = 20s;

std::string hostLine(std::uint16_t port) {
  return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
}

TEST(HostileConnections, ABodyInAnUnknownCodingIsRefusedAndWhatFollowsIsNeverARequest) {
  ServedStore served;
  auto& [store, server] = served;
  const std::string change = "PUT /api/layout HTTP/1.1\r\n" + hostLine(server.port()) +
                             "X-Orvane-Token: " + server.token() +
                             "\r\nContent-Length: 14\r\n\r\n{\"widgets\":[]}";
  // Read as a GET without a body, the coded "body" would be the next request: a change.
  RawConnection connection(server.port());
  connection.send("GET /api/layout HTTP/1.1\r\n" + hostLine(server.port()) +
                  "Transfer-Encoding: gzip\r\n\r\n" + change);
  EXPECT_TRUE(connection.closedWithin(kPatience));
  const std::string read = connection.readUntil("HTTP/1.1", 0ms);
  EXPECT_TRUE(read.starts_with("HTTP/1.1 400")) << read;
  EXPECT_EQ(read.find("HTTP/1.1", 1), std::string::npos) << "a second answer: " << read;
  EXPECT_FALSE(std::filesystem::exists(server.layoutFile()));
  EXPECT_EQ(jsonAt(httpRequest(server.port(), "GET", "/api/widgets").body, "/widgets/0/id"),
            "\"AgentStatusWidget-systemSmall\"");
}

// The host's own deadline (ten seconds for a whole request), not a shortened one: a hundred
// connections send a byte a second, half of them a request head, half a layout's body after a
// whole head; either would take a minute to finish. Each is closed, unanswered, while it is
// still sending; meanwhile others are served, and the layout is never written.
TEST(HostileConnections, AHundredClientsSendingAByteASecondAreClosedAndOthersServed) {
  ServedStore served;
  auto& [store, server] = served;
  const std::string head = "GET /api/layout HTTP/1.1\r\n" + hostLine(server.port()) +
                           "X-Slow: " + std::string(40, 'a') + "\r\n\r\n";
  const std::string body = R"({"widgets": [], "padding": ")" + std::string(40, 'a') + "\"}";
  const std::string bodyHead = "PUT /api/layout HTTP/1.1\r\n" + hostLine(server.port()) +
                               "X-Orvane-Token: " + server.token() +
                               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  ASSERT_GT(std::min(head.size(), body.size()), 60u);
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 100; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    if (i % 2) slow.back()->send(bodyHead);
  }
  std::vector<bool> closed(slow.size(), false);
  std::size_t open = slow.size(), servedMeanwhile = 0, seconds = 0;
  const auto start = Clock::now();
  for (; open > 0 && Clock::now() - start < kPatience; ++seconds) {
    for (std::size_t i = 0; i < slow.size(); ++i) {
      if (closed[i]) continue;
      if (slow[i]->closedWithin(0ms)) {
        closed[i] = true;
        --open;
        EXPECT_EQ(slow[i]->readUntil("HTTP", 0ms), "") << "answered a request that never ended";
        continue;
      }
      const std::string& trickled = i % 2 ? body : head;
      slow[i]->send(trickled.substr(seconds % trickled.size(), 1));
    }
    if (open > 0) {
      EXPECT_EQ(httpRequest(server.port(), "GET", "/api/layout").status, 200);
      ++servedMeanwhile;
    }
    std::this_thread::sleep_until(start + (seconds + 1) * 1s);
  }
  EXPECT_EQ(open, 0u) << "connections kept open by a byte a second";
  EXPECT_LT(seconds, 60u) << "closed only once the request was whole";
  EXPECT_GT(servedMeanwhile, 0u);
  EXPECT_FALSE(std::filesystem::exists(server.layoutFile()));
}

// Lowers this process's descriptor limit for as long as it lives, so that a program started
// meanwhile gets the lower one.
class LowerDescriptorLimit {
 public:
  explicit LowerDescriptorLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~LowerDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

// Waits until `pid` holds `wanted(count)` descriptors; the last count seen.
template <class Wanted>
std::size_t descriptorsOnceSettled(pid_t pid, Wanted wanted) {
  const auto deadline = Clock::now() + kPatience;
  std::size_t count = openDescriptors(pid);
  while (!wanted(count) && Clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    count = openDescriptors(pid);
  }
  return count;
}

// Fills `store`, starts serve on a free port with its descriptor limit lowered to `limit` and
// gives the port it listens on, or nothing when it printed no address (its reason is then in
// serve->errors()).
std::optional<std::uint16_t> startLimitedServe(std::optional<ServeProcess>& serve, TempStore& store,
                                               rlim_t limit) {
  fillServeStore(store);
  {
    const LowerDescriptorLimit lowered(limit);
    serve.emplace(hostArguments(store, kServeStart, {"serve", "--port", "0"}));
  }
  const auto line = serve->firstLine();
  if (!line) return std::nullopt;
  return static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)));
}

TEST(HostileConnections, MoreConnectionsThanTheCapNeverExhaustTheHostsDescriptors) {
  constexpr rlim_t kLimit = 160;
  const std::size_t cap = web::connectionCap(web::ServerOptions{}.maxConnections, kLimit);
  ASSERT_LT(cap, kLimit);
  TempStore store;
  std::optional<ServeProcess> serve;
  const auto started = startLimitedServe(serve, store, kLimit);
  ASSERT_TRUE(started) << serve->errors();
  const std::uint16_t port = *started;
  // Before any connection, once nothing the start opened is still open.
  std::size_t baseline = openDescriptors(serve->pid());
  for (std::size_t before = 0; before != baseline;) {
    before = baseline;
    std::this_thread::sleep_for(200ms);
    baseline = openDescriptors(serve->pid());
  }

  // Twice the limit, held open and never sending. Those past the cap are closed as soon as they
  // come; the others stay open (until the deadline for a request, which they would all reach
  // together).
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (rlim_t i = 0; i < 2 * kLimit; ++i) flood.push_back(std::make_unique<RawConnection>(port));
  std::vector<bool> closed(flood.size(), false);
  std::size_t closedCount = 0;
  for (const auto start = Clock::now();
       closedCount < flood.size() - cap && Clock::now() - start < kPatience;) {
    for (std::size_t i = 0; i < flood.size(); ++i) {
      if (!closed[i] && flood[i]->closedWithin(0ms)) {
        closed[i] = true;
        ++closedCount;
        EXPECT_EQ(flood[i]->readUntil("HTTP", 0ms), "");
      }
    }
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(closedCount, flood.size() - cap);
  const std::size_t held = openDescriptors(serve->pid());
  EXPECT_LE(held, baseline + cap);
  EXPECT_LT(held, kLimit);

  flood.clear();
  EXPECT_EQ(descriptorsOnceSettled(serve->pid(), [&](std::size_t n) { return n <= baseline; }),
            baseline);
  EXPECT_EQ(httpRequest(port, "GET", "/api/layout").status, 200);
  EXPECT_EQ(serve->end(SIGTERM), 0) << serve->errors();
}

std::string eventsRequest(std::uint16_t port) {
  return "GET /events HTTP/1.1\r\n" + hostLine(port) + "Accept: text/event-stream\r\n\r\n";
}

// Six hundred event streams whose readers never read (their receive buffers as small as the
// system allows), more than the host may hold at once: however they come, other requests are
// answered throughout, and the streams the host keeps hold at most half of its connections.
TEST(HostileConnections, SixHundredStreamsNeverReadLeaveRoomForOtherRequests) {
  constexpr rlim_t kLimit = 400;
  const std::size_t cap = web::connectionCap(web::ServerOptions{}.maxConnections, kLimit);
  ASSERT_LT(cap, 600u);
  TempStore store;
  std::optional<ServeProcess> serve;
  const auto started = startLimitedServe(serve, store, kLimit);
  ASSERT_TRUE(started) << serve->errors();
  const std::uint16_t port = *started;

  std::vector<std::unique_ptr<RawConnection>> streams;
  std::size_t servedMeanwhile = 0;
  for (int i = 0; i < 600; ++i) {
    streams.push_back(std::make_unique<RawConnection>(port, 1));
    streams.back()->send(eventsRequest(port));
    if (i % 50 == 49) {
      EXPECT_EQ(httpRequest(port, "GET", "/api/layout").status, 200) << "after " << i + 1;
      ++servedMeanwhile;
    }
  }
  // Held for a while: the streams kept open are still there, and others are still answered.
  const auto start = Clock::now();
  while (Clock::now() - start < 3s) {
    EXPECT_EQ(httpRequest(port, "GET", "/api/widgets").status, 200);
    EXPECT_EQ(httpRequest(port, "GET", "/").status, 200);
    ++servedMeanwhile;
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_GT(servedMeanwhile, 12u);
  // Only now read: each stream either opened or was refused as one too many (or closed at the
  // cap, unanswered).
  std::size_t opened = 0, refused = 0;
  for (auto& stream : streams) {
    const std::string head = stream->readUntil("\r\n", 0ms);
    if (head.starts_with("HTTP/1.1 200")) ++opened;
    if (head.starts_with("HTTP/1.1 503")) ++refused;
  }
  EXPECT_LE(opened, cap / 2);
  EXPECT_GT(opened, 0u);
  EXPECT_GT(refused, 0u);
  streams.clear();
  EXPECT_EQ(httpRequest(port, "GET", "/api/layout").status, 200);
  EXPECT_EQ(serve->end(SIGTERM), 0) << serve->errors();
}

// A stream whose reader takes nothing, while the host has something to send it (here a comment
// every few milliseconds), is closed once the stall timeout has passed: its room goes to another
// stream, which gets the whole state from the start. A stream that is read stays.
TEST(HostileConnections, AStreamWhoseReaderTakesNothingIsClosedAndItsRoomGivenToAnother) {
  LiveServerOptions o;
  o.server.maxConnections = 4;  // two streams at most
  o.server.keepAliveInterval = 2ms;
  o.server.streamStallTimeout = 1s;
  ServedStore served(o);
  auto& [store, server] = served;
  EventReader reading(server.port());
  ASSERT_EQ(reading.head().status, 200);
  RawConnection stalled(server.port(), 1);
  stalled.send(eventsRequest(server.port()));
  std::this_thread::sleep_for(200ms);
  {
    EventReader over(server.port());
    EXPECT_EQ(over.head().status, 503) << "a third stream of four connections";
  }
  std::optional<EventReader> next;
  for (const auto start = Clock::now(); Clock::now() - start < kPatience;) {
    for (int i = 0; i < 100 && reading.next(1ms); ++i) {
    }
    next.emplace(server.port());
    if (next->head().status == 200) break;
    next.reset();
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(next) << "the stalled stream kept its room";
  std::size_t widgets = 0;
  while (const auto block = next->next(5s)) {
    const auto event = parseEventBlock(*block);
    if (event && event->name == "widget") ++widgets;
    if (widgets == 6) break;
  }
  EXPECT_EQ(widgets, 6u) << "the new stream did not get the whole state";
  std::size_t comments = 0;
  for (const auto start = Clock::now(); Clock::now() - start < 2s;) {
    if (reading.next(100ms)) ++comments;
  }
  EXPECT_GT(comments, 0u) << "the stream that is read was closed";
  EXPECT_FALSE(reading.endsWithin(0ms));
}

}  // namespace
}  // namespace orvane::testing
