// The record reader against the JSONTestSuite parsing cases (fuzz/corpus/jsontestsuite): each case
// is placed as the value of a key no record reads, inside an otherwise valid feed item file, and
// the files are read the way the providers read a record directory. Every y_ case is accepted;
// every n_ case makes its file skipped, placed so and also as the whole file; every i_ case
// answers, whichever way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "records/feed_item.hpp"
#include "support/temp_store.hpp"
#include "timelines/record_readers.hpp"

namespace orvane::timelines {
namespace {

namespace fs = std::filesystem;

struct SuiteCase {
  std::string name;  // the file name without ".json"
  std::string text;
};

// The cases whose file names start with `prefix`, in name order.
std::vector<SuiteCase> suiteCases(const std::string& prefix) {
  const fs::path folder =
      fs::path(ORVANE_SOURCE_DIR) / "fuzz" / "corpus" / "jsontestsuite" / "test_parsing";
  std::vector<SuiteCase> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (!file.starts_with(prefix) || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    out.push_back({entry.path().stem().string(), text.str()});
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  EXPECT_FALSE(out.empty()) << "no " << prefix << " cases in " << folder;
  return out;
}

// A valid feed item titled `title`, with `value` as the text of the ignored key.
std::string recordIgnoring(const std::string& value, const std::string& title) {
  return "{\"ignored\": " + value +
         ", \"id\": \"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11\", \"title\": \"" + title +
         "\", \"isFavorite\": true, \"createdAt\": \"2026-03-01T08:15:00Z\"}";
}

// The titles of the feed items read from one directory of a store that holds `files`.
std::set<std::string> titlesRead(const std::vector<std::pair<std::string, std::string>>& files) {
  orvane::testing::TempStore store;
  store.makeContainer();
  for (const auto& [name, bytes] : files) store.write(fs::path("Cases") / (name + ".json"), bytes);
  std::set<std::string> titles;
  for (const auto& item :
       readJSONRecords<records::FeedItemMock>(store.group(), "Cases", kRecordDirectoryDates)) {
    titles.insert(item.title);
  }
  return titles;
}

TEST(JsonConformance, EveryValidDocumentAsAnIgnoredValueLeavesTheRecordValid) {
  std::vector<std::pair<std::string, std::string>> files;
  std::set<std::string> names;
  for (const auto& c : suiteCases("y_")) {
    files.emplace_back(c.name, recordIgnoring(c.text, c.name));
    names.insert(c.name);
  }
  EXPECT_THAT(titlesRead(files), ::testing::ContainerEq(names));
}

TEST(JsonConformance, EveryInvalidDocumentMakesItsFileSkipped) {
  std::vector<std::pair<std::string, std::string>> embedded, whole;
  for (const auto& c : suiteCases("n_")) {
    embedded.emplace_back(c.name, recordIgnoring(c.text, c.name));
    whole.emplace_back(c.name, c.text);
  }
  EXPECT_THAT(titlesRead(embedded), ::testing::IsEmpty()) << "these n_ cases were accepted";
  EXPECT_THAT(titlesRead(whole), ::testing::IsEmpty());
}

TEST(JsonConformance, EveryImplementationDefinedDocumentAnswers) {
  std::vector<std::pair<std::string, std::string>> embedded, whole;
  for (const auto& c : suiteCases("i_")) {
    embedded.emplace_back(c.name, recordIgnoring(c.text, c.name));
    whole.emplace_back(c.name, c.text);
  }
  // Accepted or skipped, each file gives at most its own record; reaching here is the point.
  EXPECT_LE(titlesRead(embedded).size(), embedded.size());
  EXPECT_THAT(titlesRead(whole), ::testing::IsEmpty());  // none is a feed item
}

}  // namespace
}  // namespace orvane::timelines
