// The preferences suite's bytes, binary or XML property list: looking up both keys never crashes,
// and a data value that is found comes back whole, with the spare capacity the JSON parser needs,
// and decodes (or fails to) like any other JSON text.
#include <string>
#include <vector>

#include "fuzz/record_round_trip.hpp"
#include "records/agent_session.hpp"
#include "records/pipeline.hpp"
#include "store/preferences.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  records::JsonReader reader;
  if (auto sessions = store::dataValueInPropertyList(bytes, "agentSessionHistory")) {
    if (sessions->capacity() - sessions->size() < store::kReadSlack) {
      fuzzing::fail("a data value lacks the parser's spare capacity", *sessions);
    }
    (void)reader.decode<std::vector<records::AgentSessionMock>>(*sessions, {});
  }
  if (auto pipelines = store::dataValueInPropertyList(bytes, "favoritePipelines")) {
    (void)reader.decode<std::vector<records::PipelineMock>>(*pipelines, {});
  }
  return 0;
}
