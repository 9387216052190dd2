// The agent session history, a JSON array of sessions under a preferences key: decoding never
// crashes, what decodes survives encoding and decoding again, and telling running sessions apart
// (full Unicode lower-casing of the phase) copes with any decoded text.
#include <vector>

#include "fuzz/record_round_trip.hpp"
#include "records/agent_session.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  fuzzing::checkRoundTrip<std::vector<records::AgentSessionMock>>(data, size, {});
  records::JsonReader reader;
  if (auto sessions = reader.decode<std::vector<records::AgentSessionMock>>(
          fuzzing::storeBuffer(data, size), {})) {
    for (const auto& session : *sessions) (void)records::isRunning(session);
  }
  return 0;
}
