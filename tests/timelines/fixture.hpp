/*
 * Supplies the provider tests with a host environment on a fixed clock and with JSON text for
 * single records. The builders join strings without escaping, so arguments must already be valid
 * inside JSON.
 */
#pragma once
// Small fixture records for the provider tests, written as the host application writes them.
#include <string>

#include "catalogue/host_environment.hpp"
#include "records/date.hpp"
#include "support/temp_store.hpp"

namespace orvane::timelines::fixture {

inline constexpr const char* kNow = "2026-03-01T09:00:00Z";

inline catalogue::HostEnvironment environment(const orvane::testing::TempStore& s) {
  return {s.group(), catalogue::Clock::fixed(*records::parseRFC3339(kNow))};
}

// A UUID text whose last digits are `n`.
inline std::string uuid(int n) {
  // For 7 the text ends in 000000000007; its 36 characters and the terminator fit the buffer.
  char buf[40];
  std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012d", n);
  return buf;
}

// The extra text goes in just before the closing brace, so it must begin with a comma when not
// empty.
inline std::string feedItem(int n, const std::string& createdAt, const std::string& extra = "") {
  return R"({"id":")" + uuid(n) + R"(","title":"item )" + std::to_string(n) +
         R"(","isFavorite":false,"createdAt":")" + createdAt + "\"" + extra + "}";
}

// The number also serves as sourceCount, so digest 3 reports 3 sources.
inline std::string digest(int n, const std::string& createdAt, const std::string& extra = "") {
  return R"({"id":")" + uuid(n) + R"(","headline":"digest )" + std::to_string(n) +
         R"(","sourceCount":)" + std::to_string(n) + R"(,"createdAt":")" + createdAt + "\"" +
         extra + "}";
}

inline std::string task(int n, const std::string& priority, const std::string& status = "Active") {
  return R"({"id":")" + uuid(n) + R"(","title":"task )" + std::to_string(n) + R"(","priority":")" +
         priority + R"(","status":")" + status + "\"}";
}

inline std::string project(const std::string& tasks) {
  return R"({"items":[)" + tasks + "]}";
}

}  // namespace orvane::timelines::fixture
