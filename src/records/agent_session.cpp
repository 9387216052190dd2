/*
 * Ignores letter case in the phase: "RUNNING" counts, "running " does not.
 */
#include "records/agent_session.hpp"

#include "records/case_mapping.hpp"

namespace orvane::records {

bool isRunning(const AgentSessionMock& session) {
  return lowercased(session.phase) == "running";
}

}  // namespace orvane::records
