#include "records/case_mapping.hpp"

#include <gtest/gtest.h>

#include "records/agent_session.hpp"

namespace orvane::records {
namespace {

TEST(CaseMapping, FullUnicodeMappingIndependentOfLocale) {
  EXPECT_EQ(lowercased("RUNNING"), "running");
  EXPECT_EQ(lowercased("\xC4\xB0"), "i\xCC\x87");  // İ lower-cases to i + combining dot
  EXPECT_EQ(uppercased("stra\xC3\x9F"
                       "e"),
            "STRASSE");
  EXPECT_EQ(uppercased("\xEF\xAC\x81"), "FI");    // the ligature ﬁ
  EXPECT_EQ(uppercased("istanbul"), "ISTANBUL");  // no Turkish dotted I in the root locale
}

TEST(AgentSession, RunningIsThePhaseLowerCasedExactly) {
  struct Case {
    const char* phase;
    bool running;
  };
  const Case cases[] = {{"running", true},    {"Running", true},   {"RUNNING", true},
                        {"running ", false},  {" running", false}, {"run", false},
                        {"completed", false}, {"", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(isRunning(AgentSessionMock{"id", c.phase, "goal"}), c.running) << c.phase;
  }
}

}  // namespace
}  // namespace orvane::records
