// The element-by-element array reader, given the text whole or in pieces, must give the verdict
// that parsing the whole text at once gives, on every JSONTestSuite parsing case
// (fuzz/corpus/jsontestsuite) and on the cases around element boundaries that a scan could get
// wrong: the same elements when the text is one array, a refusal when it is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "records/agent_session.hpp"
#include "records/parse.hpp"
#include "records/pipeline.hpp"

namespace orvane::records {
namespace {

namespace fs = std::filesystem;

using Elements = std::optional<std::vector<std::string>>;  // none: not one valid array

// The text with `slack` bytes of spare capacity (0: the reader must copy the last element).
std::string withSlack(const std::string& text, std::size_t slack) {
  std::string out;
  out.reserve(text.size() + slack);
  out.assign(text);
  return out;
}

// What the whole-text parse says: the elements, minified, or none.
Elements wholeParse(const std::string& text) {
  simdjson::dom::parser parser;
  simdjson::dom::array array;
  if (parser.parse(text.data(), text.size(), true).get_array().get(array)) return std::nullopt;
  std::vector<std::string> out;
  for (JsonValue element : array) out.push_back(simdjson::minify(element));
  return out;
}

Elements elementParse(const std::string& text) {
  JsonArrayReader reader;
  std::vector<std::string> out;
  const bool ok = reader.forEachElement(text, [&](JsonValue element) {
    out.push_back(simdjson::minify(element));
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

// The text fed to a stream in pieces of `size` bytes, each in a buffer of its own followed by
// padding that is not JSON (when `padded`) or by nothing.
Elements piecewiseParse(const std::string& text, std::size_t size, bool padded) {
  JsonArrayStream stream;
  std::vector<std::string> out;
  const auto visit = [&](JsonValue element) {
    out.push_back(simdjson::minify(element));
    return true;
  };
  for (std::size_t at = 0; at < text.size(); at += size) {
    const std::string piece = text.substr(at, size);
    std::string buffer = piece + (padded ? std::string(simdjson::SIMDJSON_PADDING, '}') : "");
    buffer.shrink_to_fit();
    if (!stream.feed(std::string_view(buffer.data(), piece.size()), padded, visit)) {
      return std::nullopt;
    }
  }
  if (!stream.finish()) return std::nullopt;
  return out;
}

void expectSameVerdict(const std::string& text, const std::string& label) {
  const Elements whole = wholeParse(text);
  for (std::size_t slack : {std::size_t{0}, std::size_t{7}, std::size_t{64}, std::size_t{4096}}) {
    EXPECT_EQ(elementParse(withSlack(text, slack)), whole)
        << label << " (slack " << slack << "): " << text.substr(0, 200);
  }
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{13}}) {
    for (bool padded : {false, true}) {
      EXPECT_EQ(piecewiseParse(text, size, padded), whole)
          << label << " (pieces of " << size << (padded ? ", padded" : "")
          << "): " << text.substr(0, 200);
    }
  }
}

std::vector<std::pair<std::string, std::string>> suiteCases() {
  const fs::path folder =
      fs::path(ORVANE_SOURCE_DIR) / "fuzz" / "corpus" / "jsontestsuite" / "test_parsing";
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    out.emplace_back(entry.path().filename().string(), text.str());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(JsonArrayReader, GivesTheWholeParsesVerdictOnEverySuiteCase) {
  const auto cases = suiteCases();
  ASSERT_GT(cases.size(), 300u);
  std::size_t arrays = 0;
  for (const auto& [name, text] : cases) {
    if (wholeParse(text)) ++arrays;
    expectSameVerdict(text, name);
    // Each case also as one element among others, and with what may follow an array.
    expectSameVerdict("[" + text + "]", name + " alone in an array");
    expectSameVerdict("[0," + text + "]", name + " last");
    expectSameVerdict(" [ " + text + " ,\n{\"a\":[1,\"],\\\\\"]} ]\t", name + " first");
    expectSameVerdict("[" + text + "," + text + "]", name + " twice");
    expectSameVerdict(text + " ", name + " and a space");
    expectSameVerdict(text + ",", name + " and a comma");
    expectSameVerdict(text + "]", name + " and a bracket");
  }
  EXPECT_GT(arrays, 50u);  // the suite's arrays were read as arrays, not all refused
}

TEST(JsonArrayReader, AgreesAroundElementBoundaries) {
  const char* cases[] = {"[]",
                         " [ ] ",
                         "[",
                         "]",
                         "",
                         " ",
                         "[,]",
                         "[1,]",
                         "[,1]",
                         "[1,,2]",
                         "[1 2]",
                         "[1]]",
                         "[1]x",
                         "[[1]",
                         "[[1]]",
                         "[{]}",
                         "[{}]",
                         "[{\"a\":\"]\"}]",
                         "[\"\\\"\",\"\\\\\"]",
                         "[\"\\\\\\\"]\"]",
                         "[\"a\\\\\"]",
                         "[\"unterminated]",
                         "[1}",
                         "[{\"a\":1}}]",
                         "[true,false,null]",
                         "[tru]",
                         "[1.5e3,-0,2]",
                         "[01]",
                         "\xEF\xBB\xBF[1]",
                         "[\"\xC3\xA9\"]",
                         "[\"\xC3\"]",
                         "[1]\x00",
                         "[\"a\x01\"]",
                         "\t\r\n[\t\r\n1\t\r\n,\t\r\n2\t\r\n]\t\r\n",
                         "[1]\f",
                         "[\f1]",
                         "[{}, []]"};
  for (const char* c : cases) expectSameVerdict(c, "case");
  expectSameVerdict(std::string("[1]\0", 4), "a NUL after the array");
  expectSameVerdict(std::string("[\"a\0\"]", 6), "a NUL in a string");
}

TEST(JsonArrayReader, LetsAnElementNestOneLevelLessThanTheDocument) {
  for (std::size_t depth : {1022u, 1023u, 1024u, 1025u}) {
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    expectSameVerdict("[" + nested + "]", "depth " + std::to_string(depth));
    // Larger than the reader's first allocation, so that it grows on the way.
    const std::string big =
        std::string(depth, '[') + "\"" + std::string(10000, 'x') + "\"" + std::string(depth, ']');
    expectSameVerdict("[1," + big + "]", "big, depth " + std::to_string(depth));
  }
}

// The records of a list read element by element are the records of the whole parse; one bad
// element voids both.
template <class T>
std::optional<std::vector<T>> recordsOf(const std::string& text, bool byElement) {
  std::vector<T> out;
  bool ok = true;
  if (byElement) {
    JsonArrayReader reader;
    ok = reader.forEachElement(text, [&](JsonValue element) {
      auto record = decodeValue<T>(element, {});
      if (record) out.push_back(std::move(*record));
      return record.has_value();
    });
  } else {
    simdjson::dom::parser parser;
    simdjson::dom::array array;
    if (parser.parse(text).get_array().get(array)) return std::nullopt;
    for (JsonValue element : array) {
      auto record = decodeValue<T>(element, {});
      if (!record) return std::nullopt;
      out.push_back(std::move(*record));
    }
  }
  if (!ok) return std::nullopt;
  return out;
}

TEST(JsonArrayReader, DecodesTheSameRecords) {
  const std::string sessions[] = {
      R"([{"id":"a","phase":"running","goal":"g1"},{"id":"b","phase":"Running","goal":""}])",
      R"([{"id":"a","phase":"running","goal":"g1"},{"id":"b","phase":"Running"}])",
      R"([{"id":"a","phase":"running","goal":"g1"},null])",
      R"([{"id":"a","phase":"running","goal":"g1","extra":[{"]":"}"}]}])",
      R"([{"id":1,"phase":"running","goal":"g"}])",
      R"([])",
      R"({})"};
  for (const auto& text : sessions) {
    const auto whole = recordsOf<AgentSessionMock>(text, false);
    const auto each = recordsOf<AgentSessionMock>(withSlack(text, 64), true);
    ASSERT_EQ(whole.has_value(), each.has_value()) << text;
    if (!whole) continue;
    ASSERT_EQ(whole->size(), each->size()) << text;
    for (std::size_t i = 0; i < whole->size(); ++i) {
      EXPECT_EQ((*whole)[i].goal, (*each)[i].goal) << text;
      EXPECT_EQ((*whole)[i].phase, (*each)[i].phase) << text;
    }
  }
  const std::string pipelines =
      R"([{"id":"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11","name":"n","isFavorite":false},)"
      R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b12","name":"m","description":"d"}])";
  EXPECT_EQ(recordsOf<PipelineMock>(pipelines, false)->size(), 2u);
  EXPECT_EQ(recordsOf<PipelineMock>(withSlack(pipelines, 0), true)->size(), 2u);
  EXPECT_FALSE(recordsOf<PipelineMock>(withSlack(pipelines + "x", 0), true));
}

}  // namespace
}  // namespace orvane::records
