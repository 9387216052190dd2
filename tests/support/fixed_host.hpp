#pragma once
// A host environment over a temporary store with its container made and a fixed clock, and
// records made in a line: what the view and drawing tests share.
#include <cstdint>

#include "catalogue/host_environment.hpp"
#include "records/date.hpp"
#include "records/uuid.hpp"
#include "support/temp_store.hpp"

namespace orvane::testing {

// 2026-03-01T08:15:00Z.
inline const records::Date kFixtureNow = *records::parseRFC3339("2026-03-01T08:15:00Z");

// A UUID whose last byte is `n`, so that ids are easy to tell apart in a test.
inline records::Uuid uuidNumbered(uint8_t n) {
  records::Uuid id;
  id.bytes[15] = n;
  return id;
}

class FixedHost {
 public:
  FixedHost() : host_{store_.group(), catalogue::Clock::fixed(kFixtureNow)} {
    store_.makeContainer();
  }
  TempStore& store() { return store_; }
  const catalogue::HostEnvironment& host() const { return host_; }

 private:
  TempStore store_;
  catalogue::HostEnvironment host_;
};

}  // namespace orvane::testing
