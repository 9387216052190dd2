// Connections: the deadline for a whole request, several requests on one connection, the cap
// on open connections, and the end of everything when the server stops.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_store.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;

// Long enough for any answer on a loaded machine, far below the waits the tests make.
constexpr auto kShortDeadline = 400ms;
constexpr auto kPatience = 10s;

LiveServerOptions withDeadline() {
  LiveServerOptions o;
  o.server.requestTimeout = kShortDeadline;
  return o;
}

std::string request(std::uint16_t port, const std::string& target) {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
}

TEST(Connections, TheDeadlineForARequestIsTenSecondsUnlessChanged) {
  EXPECT_EQ(web::ServerOptions{}.requestTimeout, 10s);
}

TEST(Connections, AHeadNotWholeByTheDeadlineIsClosedWithoutAnswer) {
  ServedStore served(withDeadline());
  auto& [store, server] = served;
  RawConnection silent(server.port());
  RawConnection slow(server.port());
  slow.send("GET /api/layout HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
            "\r\n");
  EXPECT_TRUE(silent.closedWithin(kPatience));
  EXPECT_TRUE(slow.closedWithin(kPatience));
  EXPECT_EQ(slow.readUntil("HTTP/1.1", 0ms), "") << "answered a head that never ended";
}

TEST(Connections, TheDeadlineRunsAgainFromEachAnswer) {
  LiveServerOptions o;
  o.server.requestTimeout = 1500ms;
  ServedStore served(o);
  auto& [store, server] = served;
  RawConnection connection(server.port());
  // Three requests, each well within the deadline of the answer before, together well past the
  // deadline of the opening.
  for (std::size_t i = 1; i <= 3; ++i) {
    if (i > 1) std::this_thread::sleep_for(800ms);
    connection.send(request(server.port(), "/api/layout"));
    EXPECT_EQ(connection.readUntilCount("HTTP/1.1 200 OK", i, kPatience), i);
  }
  EXPECT_TRUE(connection.closedWithin(kPatience));
}

TEST(Connections, RequestsSentTogetherAreAnsweredInOrderOnOneConnection) {
  ServedStore served;
  auto& [store, server] = served;
  RawConnection connection(server.port());
  connection.send(request(server.port(), "/api/layout") + request(server.port(), "/nowhere") +
                  request(server.port(), "/api/bundle"));
  const auto read = connection.readUntil("Shapewright", kPatience);
  const auto first = read.find("HTTP/1.1 200"), second = read.find("HTTP/1.1 404"),
             third = read.find("HTTP/1.1 200", second);
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_NE(third, std::string::npos);
  EXPECT_LT(first, second);
}

TEST(Connections, OverTheCapANewConnectionIsClosedAtOnceAndRoomComesBack) {
  LiveServerOptions o;
  o.server.maxConnections = 3;
  ServedStore served(o);
  auto& [store, server] = served;
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(server.port()));
  // The held ones are accepted before the one over the cap: each answers.
  for (auto& c : held) {
    c->send(request(server.port(), "/api/layout"));
    EXPECT_NE(c->readUntil("\"widgets\"", kPatience).find("200 OK"), std::string::npos);
  }
  RawConnection over(server.port());
  over.send(request(server.port(), "/api/layout"));
  EXPECT_TRUE(over.closedWithin(kPatience));
  EXPECT_EQ(over.readUntil("HTTP", 0ms), "");

  held.pop_back();
  // The closed one leaves room, once the server has seen it close.
  bool answered = false;
  for (int attempt = 0; attempt < 50 && !answered; ++attempt) {
    RawConnection again(server.port());
    again.send(request(server.port(), "/api/layout"));
    answered = again.readUntil("\"widgets\"", 2s).find("200 OK") != std::string::npos;
  }
  EXPECT_TRUE(answered);
}

TEST(Connections, AFewHundredConnectionsAreHeldAtOnce) {
  ServedStore served;
  auto& [store, server] = served;
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 300; ++i) held.push_back(std::make_unique<RawConnection>(server.port()));
  for (auto& c : held) c->send(request(server.port(), "/api/layout"));
  for (auto& c : held) {
    EXPECT_NE(c->readUntil("\"widgets\"", kPatience).find("200 OK"), std::string::npos);
  }
}

TEST(Connections, StoppingEndsEventStreamsAndClosesConnections) {
  ServedStore served;
  auto& [store, server] = served;
  EventReader events(server.port());
  ASSERT_TRUE(events.next());
  RawConnection idle(server.port());
  server.stop();
  EXPECT_TRUE(events.endsWithin(kPatience));
  EXPECT_TRUE(idle.closedWithin(kPatience));
}

}  // namespace
}  // namespace orvane::testing
