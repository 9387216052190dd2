#pragma once
// The store the serve tests run on: three favourite pipelines, a running agent, two feed items,
// and JSON helpers to compare what the server says with what the commands print.
#include <simdjson.h>

#include <string>
#include <vector>

#include "support/temp_store.hpp"

namespace orvane::testing {

inline const std::vector<std::string> kPipelineNames{"Daily Summarizer", "Inbox Zero",
                                                     "Research & Report"};

inline std::string feedItemJson(int n, const std::string& title) {
  return R"({"id":"00000000-0000-4000-8000-00000000000)" + std::to_string(n) + R"(","title":")" +
         title + R"(","isFavorite":false,"createdAt":"2026-03-01T08:0)" + std::to_string(n) +
         R"(:00Z"})";
}

inline void fillServeStore(TempStore& store) {
  std::string pipelines = "[";
  const char* ids[] = {"F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366",
                       "04C0E283-BFD1-43F4-9C90-4B6D8FA20477",
                       "15D1F394-C0E2-4405-8DA1-5C7E90B31588"};
  for (std::size_t i = 0; i < kPipelineNames.size(); ++i) {
    if (i) pipelines += ',';
    pipelines += std::string(R"({"id":")") + ids[i] + R"(","name":")" + kPipelineNames[i] + "\"}";
  }
  pipelines += "]";
  store.makeContainer();
  store.writeSuite(
      {{"favoritePipelines", pipelines},
       {"agentSessionHistory", R"([{"id":"s1","phase":"running","goal":"Research"}])"}});
  store.write("AIFeedWidgetSummaries/one.json", feedItemJson(1, "First item"));
  store.write("AIFeedWidgetSummaries/two.json", feedItemJson(2, "Second item"));
}

// The value at a JSON pointer ("" for the whole text), in compact form; throws when absent.
inline std::string jsonAt(const std::string& text, const std::string& pointer = "") {
  simdjson::dom::parser parser;
  simdjson::dom::element root = parser.parse(text);
  return simdjson::minify(pointer.empty() ? root : root.at_pointer(pointer).value());
}

}  // namespace orvane::testing
