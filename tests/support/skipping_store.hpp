#pragma once
// A small store that `check` has things to say about: a record of every kind the report judges,
// one feed file the widgets skip, a to-do project with a task of an unknown status and a
// pipeline list that is not a list of pipelines (three skipped).
#include <string>

#include "support/temp_store.hpp"

namespace orvane::testing {

inline void writeSkippingStore(TempStore& s) {
  const std::string id = R"("id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11")";
  s.makeContainer();
  s.write("AIFeed/good.json",
          "{" + id + R"(,"title":"T","isFavorite":true,"createdAt":"2026-03-01T08:00:00Z"})");
  s.write("AIFeed/bad.json", "{" + id + R"(,"title":"T","isFavorite":"no"})");
  s.write("ToDo/p.json",
          R"({"items":[{)" + id + R"(,"title":"t","priority":"High","status":"Done"}]})");
  s.writeSuite(
      {{"agentSessionHistory", std::string(R"([{"id":"1","phase":"running","goal":"g"}])")},
       {"favoritePipelines", std::string("[1]")}});
}

}  // namespace orvane::testing
