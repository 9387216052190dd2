// The watch limit `serve` takes from the environment for tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "live/live_host.hpp"

namespace orvane::live {
namespace {

// The table ties each text to the limit read from it, where `std::nullopt` means no limit. "0"
// gives a limit of zero, which is not the same as none.
TEST(WatchLimit, IsAWholeNumberInTheEnvironmentOrNone) {
  const std::pair<const char*, std::optional<std::size_t>> table[] = {{"3", 3},
                                                                      {"0", 0},
                                                                      {"", std::nullopt},
                                                                      {"two", std::nullopt},
                                                                      {"-1", std::nullopt},
                                                                      {"12a", std::nullopt},
                                                                      {" 4", std::nullopt}};
  // The environment belongs to the whole process, so each turn overwrites the text of the row
  // before.
  for (const auto& [text, limit] : table) {
    ::setenv(kMaxWatchesVariable, text, 1);
    EXPECT_EQ(maxWatchesFromEnvironment(), limit) << '"' << text << '"';
  }
  ::unsetenv(kMaxWatchesVariable);
  // An absent variable is a separate case from the empty text in the table, though both give none.
  EXPECT_EQ(maxWatchesFromEnvironment(), std::nullopt);
}

}  // namespace
}  // namespace orvane::live
