// What telling a connection's owner costs: the kernel's socket diagnostics asked for the peer of
// one loopback connection, beside what accepting that connection costs without it.
#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "web/peer_owner.hpp"

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// One lookup of an open connection's peer.
void BM_PeerOwnerLookup(benchmark::State& state) {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  tcp::socket client(io);
  client.connect(acceptor.local_endpoint());
  tcp::socket accepted = acceptor.accept();
  orvane::web::PeerOwners owners;
  for (auto _ : state) benchmark::DoNotOptimize(owners.isOurs(accepted));
}
BENCHMARK(BM_PeerOwnerLookup);

// A whole connection: connect, accept, close; with the owner told (1) or not (0).
void BM_AcceptedConnection(benchmark::State& state) {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  orvane::web::PeerOwners owners;
  const bool tell = state.range(0) != 0;
  for (auto _ : state) {
    tcp::socket client(io);
    client.connect(acceptor.local_endpoint());
    tcp::socket accepted = acceptor.accept();
    if (tell) benchmark::DoNotOptimize(owners.isOurs(accepted));
    // The server's end closes first, so the client's ports do not pile up waiting.
    accepted.close();
    client.close();
  }
}
BENCHMARK(BM_AcceptedConnection)->Arg(0)->Arg(1);

}  // namespace
