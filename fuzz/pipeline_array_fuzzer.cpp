// The favourite pipelines, a JSON array of pipelines under a preferences key: decoding never
// crashes, and what decodes survives encoding and decoding again.
#include <vector>

#include "fuzz/record_round_trip.hpp"
#include "records/pipeline.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  fuzzing::checkRoundTrip<std::vector<records::PipelineMock>>(data, size, {});
  return 0;
}
