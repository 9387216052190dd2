#pragma once
// The serve tests' store with one feed file that does not decode, and the arguments that run
// `serve --port 0 --verbose` on it: the host then tells of that file on standard error.
#include <string>
#include <vector>

#include "live_server.hpp"
#include "serve_store.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"

namespace orvane::testing {

inline std::vector<std::string> verboseServeOnABadFeed(TempStore& store) {
  fillServeStore(store);
  store.write("AIFeedWidgetSummaries/bad.json", R"({"id":"x"})");
  std::vector<std::string> args{"serve", "--port", "0", "--verbose"};
  for (const std::string& word : hostArguments(store, kServeStart)) args.push_back(word);
  return args;
}

}  // namespace orvane::testing
