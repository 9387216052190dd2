/*
 * Finds which user holds the other end of a local TCP connection by asking the kernel over a
 * netlink socket. isOurs() reads both addresses, ownerOf() makes sure there is a socket to ask
 * through, and ask() sends one request and reads until its answer comes. Whatever goes wrong on
 * the way yields no owner, and no owner counts as not ours. The netlink socket is kept between
 * lookups, so each request carries its own sequence number to tell its answer from a late one.
 */
#include "web/peer_owner.hpp"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace orvane::web {
namespace {

// The kernel answers a lookup at once; this bounds the wait should it not.
constexpr timeval kAnswerWait{1, 0};

int openNetlink() {
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return -1;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kAnswerWait, sizeof kAnswerWait);
  return fd;
}

std::uint32_t networkAddress(const tcp::endpoint& endpoint) {
  return htonl(endpoint.address().to_v4().to_uint());
}

}  // namespace

PeerOwners::PeerOwners() : netlink_(openNetlink()) {}

PeerOwners::~PeerOwners() {
  if (netlink_ >= 0) ::close(netlink_);
}

bool PeerOwners::isOurs(const tcp::socket& socket) {
  beast::error_code ec;
  const auto local = socket.local_endpoint(ec);
  if (ec) return false;
  const auto remote = socket.remote_endpoint(ec);
  if (ec) return false;
  const auto owner = ownerOf(local, remote);
  // Compares with the effective user of this process, so another user's connection is refused even
  // when the lookup succeeds.
  return owner && *owner == ::geteuid();
}

std::optional<uid_t> PeerOwners::ownerOf(const tcp::endpoint& local, const tcp::endpoint& remote) {
  if (!local.address().is_v4() || !remote.address().is_v4()) return std::nullopt;
  // Opening is tried again on each lookup after a failure, so a passing shortage does not last.
  if (netlink_ < 0) netlink_ = openNetlink();
  if (netlink_ < 0) return std::nullopt;
  return ask(local, remote);
}

std::optional<uid_t> PeerOwners::ask(const tcp::endpoint& local, const tcp::endpoint& remote) {
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  const std::uint32_t sequence = ++sequence_;
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST;  // one socket, looked up, not a listing
  message.header.nlmsg_seq = sequence;
  auto& request = message.request;
  request.sdiag_family = AF_INET;
  request.sdiag_protocol = IPPROTO_TCP;
  // Every bit is set, so the request excludes no TCP state.
  request.idiag_states = ~0u;
  // The peer's socket: its own end is the remote one of ours.
  request.id.idiag_sport = htons(remote.port());
  // For a client at port 40000 connected to our port 8080, the source port asked for is 40000 and
  // the destination 8080.
  request.id.idiag_dport = htons(local.port());
  request.id.idiag_src[0] = networkAddress(remote);
  request.id.idiag_dst[0] = networkAddress(local);
  request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  ssize_t sent;
  do {
    sent = ::sendto(netlink_, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
                    sizeof kernel);
  } while (sent < 0 && errno == EINTR);
  if (sent != static_cast<ssize_t>(sizeof message)) return std::nullopt;

  alignas(nlmsghdr) std::array<char, 8192> buffer;
  // Answers to an earlier lookup that gave up waiting are skipped.
  for (int read = 0; read < 8; ++read) {
    ssize_t n;
    do {
      n = ::recv(netlink_, buffer.data(), buffer.size(), 0);
    } while (n < 0 && errno == EINTR);
    // Covers the receive timeout too, which applies to each read separately.
    if (n <= 0) return std::nullopt;
    auto length = static_cast<unsigned>(n);
    for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer.data()); NLMSG_OK(header, length);
         header = NLMSG_NEXT(header, length)) {
      // Skips one message, not the whole datagram; once its messages are used up, the outer loop
      // reads the next.
      if (header->nlmsg_seq != sequence) continue;
      if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
          header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        return std::nullopt;  // an error: no such socket
      }
      const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
      // The user id is used only if both ports and both addresses are those asked for; an answer
      // about some other socket says nothing about this peer.
      if (found->idiag_family != AF_INET || found->id.idiag_sport != request.id.idiag_sport ||
          found->id.idiag_dport != request.id.idiag_dport ||
          found->id.idiag_src[0] != request.id.idiag_src[0] ||
          found->id.idiag_dst[0] != request.id.idiag_dst[0]) {
        return std::nullopt;
      }
      // A socket no process holds (closed, or waiting out its time) tells no owner.
      if (found->idiag_inode == 0) return std::nullopt;
      return static_cast<uid_t>(found->idiag_uid);
    }
  }
  return std::nullopt;
}

}  // namespace orvane::web
