// The agent session history, a JSON array of sessions under a preferences key: read as the
// provider reads it, element by element, the list is the one a whole parse gives; decoding never
// crashes; what decodes survives encoding and decoding again; and telling running sessions apart
// (full Unicode lower-casing of the phase) copes with any decoded text.
#include <vector>

#include "fuzz/preferences_list.hpp"
#include "records/agent_session.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  fuzzing::checkPreferencesList<records::AgentSessionMock>(data, size);
  if (auto sessions =
          fuzzing::elementByElement<records::AgentSessionMock>(fuzzing::storeBuffer(data, size))) {
    for (const auto& session : *sessions) (void)records::isRunning(session);
  }
  return 0;
}
