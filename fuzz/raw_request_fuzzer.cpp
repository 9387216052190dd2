// The bytes a client sends on one connection, read by Beast's parser with the session's limits
// and taken along the request path (checks, routes, handlers) to the live host, request after
// request while the connection is kept. What every answer must be: fuzz/live_request_path.hpp.
#include <cstdint>
#include <string_view>

#include "fuzz/live_request_path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::fuzzing::fuzzConnection(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
