// Where a text stops being JSON: the position points at the first byte that cannot be taken, and
// the verdict (a position or none) is the parser's on every JSONTestSuite case and on the
// awkward texts a store may hold.
#include "records/json_syntax.hpp"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::records {
namespace {

namespace fs = std::filesystem;

// The reference verdict for the tests below. A DOM parse reads the whole text, so success means
// that nothing in it was refused, including whatever follows the first value. The parser is new on
// each call and carries nothing over.
bool parserAccepts(const std::string& text) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  return parser.parse(text).get(root) == simdjson::SUCCESS;
}

// Line and column both count from 1. The text is a `std::string` because one case holds a NUL,
// which would end a plain C string.
struct PositionCase {
  const char* what;
  std::string text;
  TextPosition at;
};

TEST(JsonSyntax, PointsAtTheFirstByteThatCannotBeTaken) {
  // The rows fix where each kind of fault is placed. A bad number or a misspelt literal is
  // reported at its first character, so `[1.]` gives column 2, but `[nulll]` gives column 6
  // because `null` is taken and the extra letter is not. A bad escape is reported at its
  // backslash, invalid UTF-8 at the first byte of its sequence, and text cut short one past its
  // end. Columns count characters: in the row with the accented letter and the euro sign, x is the
  // 15th byte but stands at column 12.
  const PositionCase cases[] = {
      {"a missing comma", "{\"a\": 1\n \"b\": 2}", {2, 2}},
      {"a comma before the end", "[1, 2,]", {1, 7}},
      {"a key without quotes", "{\n  \"a\": 1,\n  b: 2\n}", {3, 3}},
      {"text cut short", "{\"a\": [1, 2", {1, 12}},
      {"a string never closed", "[\"abc", {1, 6}},
      {"nothing at all", "", {1, 1}},
      {"only spaces", "  \n ", {2, 2}},
      {"a byte-order mark", "\xEF\xBB\xBF{}", {1, 1}},
      {"a NUL after the value", std::string("{}\0", 3), {1, 3}},
      {"a second value", "{} {}", {1, 4}},
      {"columns count characters", "[\"h\xC3\xA9llo\xE2\x82\xAC\", x]", {1, 12}},
      {"invalid UTF-8 in a string", "[\"a\xC3\x28\"]", {1, 4}},
      {"an overlong UTF-8 form", "[\"\xC0\xAF\"]", {1, 3}},
      {"a UTF-8 surrogate", "[\"\xED\xA0\x80\"]", {1, 3}},
      {"a control character in a string", "[\"a\tb\"]", {1, 4}},
      {"an unknown escape", "[\"a\\x\"]", {1, 4}},
      {"a lone high surrogate", "[\"\\uD800x\"]", {1, 3}},
      {"a lone low surrogate", "[\"\\uDC00\"]", {1, 3}},
      {"a leading zero", "[01]", {1, 2}},
      {"a fraction without digits", "[1.]", {1, 2}},
      {"an integer beyond 64 bits", "[18446744073709551616]", {1, 2}},
      {"a negative integer beyond 64 bits", "[-9223372036854775809]", {1, 2}},
      {"a number too large for a double", "[1e400]", {1, 2}},
      {"a misspelt literal", "[tru]", {1, 2}},
      {"a literal run on", "[nulll]", {1, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Makes sure that the row really is invalid for the parser before its position is judged.
    ASSERT_FALSE(parserAccepts(c.text)) << "the parser takes it";
    const auto at = firstSyntaxError(c.text);
    // The position is dereferenced next, so a missing one must end the test.
    ASSERT_TRUE(at);
    EXPECT_EQ(at->line, c.at.line);
    EXPECT_EQ(at->column, c.at.column);
  }
}

TEST(JsonSyntax, TheParsersVerdictOnAwkwardTexts) {
  // 1024 and 1025 nested arrays, on either side of simdjson's default depth limit of 1024. The
  // scan has to agree with the parser about depth as well as grammar.
  const std::string deep = std::string(1024, '[') + std::string(1024, ']');
  const std::string tooDeep = "[" + deep + "]";
  // No expected verdict is listed, because the parser supplies it. Many texts sit at a limit:
  // 18446744073709551615 is the largest unsigned 64-bit integer, 1.8e308 is just above the largest
  // double while 1.5e308 is below it, and 1e-400 is too small for one. The bytes F4 8F BF BF
  // encode U+10FFFF, the last code point, and F4 90 80 80 would be the one after it.
  for (const std::string& text : std::vector<std::string>{"{}",
                                                          "[]",
                                                          "0",
                                                          "-0",
                                                          "1e-400",
                                                          "-1e-400",
                                                          "1.5e308",
                                                          "1.8e308",
                                                          "0.0e99999",
                                                          "9223372036854775807",
                                                          "-9223372036854775808",
                                                          "18446744073709551615",
                                                          "-9223372036854775809",
                                                          "1e309",
                                                          "4.9e-324",
                                                          "0.000000000000000000001e-300",
                                                          "123456789012345678901234567890",
                                                          "1234567890123456789012345678.0",
                                                          "\"\\uD83D\\uDE00\"",
                                                          "\"\xF4\x8F\xBF\xBF\"",
                                                          "\"\xF4\x90\x80\x80\"",
                                                          "\"\xE0\x9F\xBF\"",
                                                          "\"\x7F\"",
                                                          "{\"a\":1,\"a\":2}",
                                                          " \t\r\n[1]\n",
                                                          deep,
                                                          tooDeep,
                                                          "[1,2",
                                                          "{\"a\"}",
                                                          "{\"a\":}",
                                                          "{,}",
                                                          "[,1]",
                                                          "-",
                                                          "--1",
                                                          "+1",
                                                          ".5",
                                                          "1e",
                                                          "1e+",
                                                          "1E-2",
                                                          "\"\\u00e9\"",
                                                          "\"\\u00G9\""}) {
    // Cut to 60 bytes so that the nested texts, over 2000 bytes long, do not flood a failure
    // message.
    SCOPED_TRACE(text.substr(0, 60));
    // No position means valid, hence the negation. EXPECT lets the remaining texts run after a
    // mismatch.
    EXPECT_EQ(!firstSyntaxError(text).has_value(), parserAccepts(text));
  }
}

TEST(JsonSyntax, TheParsersVerdictOnEveryJsonTestSuiteCase) {
  const fs::path folder =
      fs::path(ORVANE_SOURCE_DIR) / "fuzz" / "corpus" / "jsontestsuite" / "test_parsing";
  // Checked first because `directory_iterator` throws when the folder cannot be opened; this way
  // the failure prints the path.
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    // Binary mode keeps line ends and stray bytes as they are in the file, since both verdicts
    // depend on the exact bytes.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    SCOPED_TRACE(entry.path().filename().string());
    // Just the verdict is compared, not the position, and the answer comes from the parser, not
    // from the name of the case file.
    EXPECT_EQ(!firstSyntaxError(text).has_value(), parserAccepts(text));
  }
}

}  // namespace
}  // namespace orvane::records
