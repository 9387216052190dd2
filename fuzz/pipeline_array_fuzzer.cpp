// The favourite pipelines, a JSON array of pipelines under a preferences key: read as the
// provider reads it, element by element, the list is the one a whole parse gives; decoding never
// crashes; and what decodes survives encoding and decoding again.
#include <vector>

#include "fuzz/preferences_list.hpp"
#include "records/pipeline.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  fuzzing::checkPreferencesList<records::PipelineMock>(data, size);
  return 0;
}
