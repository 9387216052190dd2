#pragma once
// How the HTTP server behaves; the defaults are the host's, tests shorten the waits.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace orvane::web {

struct ServerOptions {
  std::uint16_t port = 7391;  // on 127.0.0.1; 0 lets the system choose
  // A connection must send a whole request within this time of opening or of its last answer.
  std::chrono::milliseconds requestTimeout = std::chrono::seconds(10);
  // An event stream sends a comment line at least this often, so nothing in between closes it.
  std::chrono::milliseconds keepAliveInterval = std::chrono::seconds(15);
  // Connections open at once, event streams included; one more is closed as soon as it opens.
  // Event streams hold at most half of them, so that other requests always find room.
  std::size_t maxConnections = 512;
  // An event stream whose reader has taken nothing of what was sent for this long is closed; its
  // next connection gets the whole state again.
  std::chrono::milliseconds streamStallTimeout = std::chrono::seconds(30);
};

// The cap the server keeps: the configured one, lowered when the process may open fewer
// descriptors than that leaves room for (the live host needs some of its own: the store watch,
// files being written, the opener's start).
std::size_t connectionCap(std::size_t configured, std::size_t descriptorLimit);

inline constexpr std::size_t kHeadLimit = 16 * 1024;  // bytes of a request head (else 431)
inline constexpr std::size_t kBodyLimit = 64 * 1024;  // bytes of a request body (else 413)

}  // namespace orvane::web
