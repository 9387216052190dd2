#pragma once
// Who is at the other end of a loopback connection: the user that owns the peer's TCP socket, as
// the kernel's socket diagnostics tell it (a NETLINK_SOCK_DIAG lookup of that one socket by its
// addresses and ports). The host answers only its own user: every other user of the machine can
// reach 127.0.0.1 too.
#include <sys/types.h>

#include <cstdint>
#include <optional>

#include "web/http.hpp"

namespace orvane::web {

class PeerOwners {
 public:
  PeerOwners();
  ~PeerOwners();
  PeerOwners(const PeerOwners&) = delete;
  PeerOwners& operator=(const PeerOwners&) = delete;

  // The owner of the socket at `remote` connected to `local` (both IPv4): none when the kernel
  // cannot tell, the socket is not there, or no process holds it any longer (a peer that has
  // closed its end).
  std::optional<uid_t> ownerOf(const tcp::endpoint& local, const tcp::endpoint& remote);
  // Whether `socket`'s other end belongs to the user this process runs as.
  bool isOurs(const tcp::socket& socket);

 private:
  std::optional<uid_t> ask(const tcp::endpoint& local, const tcp::endpoint& remote);

  int netlink_ = -1;  // kept open between lookups; -1 until one could be opened
  std::uint32_t sequence_ = 0;
};

}  // namespace orvane::web
