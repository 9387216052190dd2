// The host is its user's alone: a connection from another user of the machine is closed before
// anything of it is read, whatever it asks, while the host's own user is served meanwhile.
#include "web/peer_owner.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "http_client.hpp"
#include "live_server.hpp"
#include "serve_process.hpp"

namespace orvane::testing {
namespace {

using namespace std::chrono_literals;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

TEST(PeerOwner, ALoopbackPeerIsItsUsersUntilItCloses) {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  tcp::socket client(io);
  client.connect(acceptor.local_endpoint());
  tcp::socket accepted = acceptor.accept();
  web::PeerOwners owners;
  EXPECT_EQ(owners.ownerOf(accepted.local_endpoint(), accepted.remote_endpoint()), ::geteuid());
  EXPECT_TRUE(owners.isOurs(accepted));
  // A port no socket holds has no owner.
  auto nowhere = accepted.remote_endpoint();
  nowhere.port(static_cast<unsigned short>(nowhere.port() == 65535 ? 1 : nowhere.port() + 1));
  EXPECT_EQ(owners.ownerOf(accepted.local_endpoint(), nowhere), std::nullopt);
  const auto remote = accepted.remote_endpoint();
  client.close();
  EXPECT_EQ(owners.ownerOf(accepted.local_endpoint(), remote), std::nullopt)
      << "a peer no process holds any more";
}

struct Asked {
  const char* name;
  std::vector<std::string> curl;  // after the address's path
};

std::ostream& operator<<(std::ostream& os, const Asked& a) {
  return os << a.name;
}

class AnotherUser : public SharedServedStore<::testing::TestWithParam<Asked>> {};

// curl run as the unprivileged user `nobody`: what it got (the status, "000" for no answer) and
// how it ended.
std::pair<std::string, std::optional<int>> curlAsNobody(std::uint16_t port,
                                                        const std::vector<std::string>& words) {
  std::vector<std::string> args{"--reuid=nobody",
                                "--regid=nogroup",
                                "--clear-groups",
                                "/usr/bin/curl",
                                "-q",
                                "-sS",
                                "--max-time",
                                "10",
                                "-o",
                                "/dev/null",
                                "-w",
                                "%{http_code}\\n",
                                "-H",
                                "Host: 127.0.0.1:" + std::to_string(port)};
  for (const auto& word : words) {
    std::string filled = word;
    if (const auto at = filled.find("{PORT}"); at != std::string::npos) {
      filled.replace(at, 6, std::to_string(port));
    }
    args.push_back(filled);
  }
  ServeProcess curl(args, {}, "/usr/bin/setpriv");
  const auto line = curl.firstLine(30s);
  return {line.value_or(""), curl.end(std::nullopt)};
}

TEST_P(AnotherUser, IsClosedUnansweredWhileTheOwnerIsServed) {
  if (::geteuid() != 0) GTEST_SKIP() << "running a client as another user needs root";
  const auto [status, exit] = curlAsNobody(server().port(), GetParam().curl);
  EXPECT_EQ(status, "000") << "answered another user";
  // curl's 52: closed without an answer; 56: reset, the request unread.
  EXPECT_TRUE(exit == 52 || exit == 56) << "curl ended with " << exit.value_or(-1);
  EXPECT_EQ(httpRequest(server().port(), "GET", "/").status, 200);
  EXPECT_FALSE(std::filesystem::exists(server().layoutFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, AnotherUser,
    ::testing::Values(
        Asked{"page", {"http://127.0.0.1:{PORT}/"}},
        Asked{"widgets", {"http://127.0.0.1:{PORT}/api/widgets"}},
        Asked{"picture", {"http://127.0.0.1:{PORT}/widgets/AgentStatusWidget-systemSmall.png"}},
        Asked{"events", {"http://127.0.0.1:{PORT}/events"}},
        Asked{"layout_change",
              {"-X", "PUT", "--data", R"({"widgets": []})", "http://127.0.0.1:{PORT}/api/layout"}}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace orvane::testing
