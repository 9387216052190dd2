#pragma once
// What the view tests share: a host environment over a temporary store with a fixed clock, and
// records made in a line.
#include <string>

#include "catalogue/host_environment.hpp"
#include "records/date.hpp"
#include "records/uuid.hpp"
#include "support/temp_store.hpp"
#include "views/view_environment.hpp"

namespace orvane::views::testing {

// 2026-03-01T08:15:00Z.
inline const records::Date kNow = *records::parseRFC3339("2026-03-01T08:15:00Z");

// A UUID whose last byte is `n`, so that ids are easy to tell apart in a test.
inline records::Uuid uuidNumbered(uint8_t n) {
  records::Uuid id;
  id.bytes[15] = n;
  return id;
}

class ViewFixture {
 public:
  ViewFixture() : host_{store_.group(), catalogue::Clock::fixed(kNow)} { store_.makeContainer(); }
  ViewEnvironment env(catalogue::WidgetFamily family) const {
    return ViewEnvironment{family, host_};
  }
  orvane::testing::TempStore& store() { return store_; }
  const catalogue::HostEnvironment& host() const { return host_; }

 private:
  orvane::testing::TempStore store_;
  catalogue::HostEnvironment host_;
};

}  // namespace orvane::views::testing
