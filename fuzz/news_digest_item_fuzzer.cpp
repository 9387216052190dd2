// One news digest file: decoding never crashes, and what decodes survives encoding and decoding
// again.
#include "fuzz/record_round_trip.hpp"
#include "records/news_digest_item.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  fuzzing::checkRoundTrip<records::NewsDigestItemMock>(data, size,
                                                       {records::DateStrategy::iso8601});
  return 0;
}
