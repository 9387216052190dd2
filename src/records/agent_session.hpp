#pragma once
// One agent session of the host application; the preferences hold a JSON array of these.
#include <string>
#include <string_view>

#include "records/fields.hpp"

namespace orvane::records {

struct AgentSessionMock {
  std::string id;
  std::string phase;
  std::string goal;
};

template <>
struct RecordFields<AgentSessionMock> {
  using R = AgentSessionMock;
  static constexpr auto fields =
      std::make_tuple(field("id", &R::id), field("phase", &R::phase), field("goal", &R::goal));
};

// A session is running when its phase, lower-cased, is exactly "running".
bool isRunning(const AgentSessionMock& session);

}  // namespace orvane::records
