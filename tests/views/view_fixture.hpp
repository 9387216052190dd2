#pragma once
// What the view tests share: a host environment over a temporary store with a fixed clock, and
// records made in a line.
#include <string>

#include "catalogue/host_environment.hpp"
#include "records/date.hpp"
#include "records/uuid.hpp"
#include "support/fixed_host.hpp"
#include "views/view_environment.hpp"

namespace orvane::views::testing {

inline const records::Date kNow = orvane::testing::kFixtureNow;
using orvane::testing::uuidNumbered;

class ViewFixture : public orvane::testing::FixedHost {
 public:
  ViewEnvironment env(catalogue::WidgetFamily family) const {
    return ViewEnvironment{family, host()};
  }
};

}  // namespace orvane::views::testing
