// A value the held store makes from a single file is made again when the file's stamp moves, or
// when the file had changed within a second of the last making (another write in the same tick
// of the file system's clock could leave the same stamp); otherwise the kept value is given.
#include "store/held_store.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "support/spill.hpp"
#include "support/temp_store.hpp"

namespace orvane::store {
namespace {

namespace fs = std::filesystem;

using orvane::testing::spill;

// Long enough after a write for its stamp to be trusted.
void letTheStampSettle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
}

struct Case {
  const char* name;
  std::function<void(const fs::path&)> before;   // before the first making
  std::function<void(const fs::path&)> between;  // between the first and the second
  int makes;                                     // in all, after the second
  std::string value;                             // the second gives
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class FromFile : public ::testing::TestWithParam<Case> {
 protected:
  std::string value() {
    return held_.fromFile<std::string>(file_, [&] {
      ++makes_;
      std::ifstream in(file_, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      return in ? bytes.str() : std::string("(none)");
    });
  }

  orvane::testing::TempStore store_;
  fs::path file_ = store_.root() / "value.json";
  HeldStore held_;
  int makes_ = 0;
};

TEST_P(FromFile, IsMadeAgainOnlyWhenTheStampMovedOrCannotBeTrusted) {
  const Case& c = GetParam();
  c.before(file_);
  value();
  c.between(file_);
  EXPECT_EQ(value(), c.value);
  EXPECT_EQ(makes_, c.makes);
}

const auto nothing = [](const fs::path&) {};

INSTANTIATE_TEST_SUITE_P(
    Files, FromFile,
    ::testing::Values(Case{"settled_and_unchanged",
                           [](const fs::path& f) {
                             spill(f, "one");
                             letTheStampSettle();
                           },
                           nothing, 1, "one"},
                      Case{"unchanged_right_after_its_write",
                           [](const fs::path& f) { spill(f, "one"); }, nothing, 2, "one"},
                      Case{"settled_then_written",
                           [](const fs::path& f) {
                             spill(f, "one");
                             letTheStampSettle();
                           },
                           [](const fs::path& f) { spill(f, "two"); }, 2, "two"},
                      Case{"absent_and_still_absent", nothing, nothing, 1, "(none)"},
                      Case{"absent_then_made", nothing, [](const fs::path& f) { spill(f, "one"); },
                           2, "one"},
                      Case{"settled_then_removed",
                           [](const fs::path& f) {
                             spill(f, "one");
                             letTheStampSettle();
                           },
                           [](const fs::path& f) { fs::remove(f); }, 2, "(none)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace orvane::store
