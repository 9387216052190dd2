// The small exact pieces: entity tags, the token, the tap body.
#include <gtest/gtest.h>

#include <string>

#include "web/entity_tags.hpp"
#include "web/server_options.hpp"
#include "web/tap_request.hpp"
#include "web/token.hpp"

namespace orvane::web {
namespace {

// Tags are compared whole, quotes included. With the tag "12", the header "121" must not match
// although it contains the same digits, and a bare 12 without quotes names nothing. A weak W/
// form, a star, padding and any place in a comma list do match.
TEST(EntityTags, IfNoneMatchNamesTheTagInAnyOfItsForms) {
  const std::string tag = entityTag(12);
  EXPECT_EQ(tag, "\"12\"");
  struct Case {
    const char* header;
    bool names;
  };
  for (const auto& c :
       {Case{"\"12\"", true}, Case{"W/\"12\"", true}, Case{"*", true}, Case{"\"3\", \"12\"", true},
        Case{" \"12\" ", true}, Case{"\"1\"", false}, Case{"\"121\"", false}, Case{"12", false},
        Case{"", false}, Case{"\"3\",\"4\"", false}}) {
    EXPECT_EQ(noneMatchNames(c.header, tag), c.names) << c.header;
  }
}

TEST(ConnectionCap, LeavesDescriptorsForTheLiveHostWhenTheLimitIsLow) {
  struct Case {
    std::size_t configured, limit, cap;
  };
  // The configured number is a ceiling, so 3 stays 3 however high the limit. Under a low limit the
  // cap shrinks: 300 gives 236, which is 64 less, while 100 gives 50, half of it, where taking 64
  // off would leave just 36. SIZE_MAX checks that a huge limit does not overflow the arithmetic.
  for (const auto& c : {Case{512, 1024, 512}, Case{512, 20000, 512}, Case{512, 300, 236},
                        Case{512, 100, 50}, Case{3, 1024, 3}, Case{512, SIZE_MAX, 512}}) {
    EXPECT_EQ(web::connectionCap(c.configured, c.limit), c.cap) << c.configured << " " << c.limit;
  }
}

TEST(Token, IsTwoHundredFiftySixRandomBitsInHex) {
  const std::string a = makeToken(), b = makeToken();
  // Each hex digit carries 4 bits, so 256 bits take 64 digits.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

TEST(Token, SameTokenIsExactEquality) {
  const std::string token = makeToken();
  EXPECT_TRUE(sameToken(token, token));
  EXPECT_FALSE(sameToken("", token));
  EXPECT_FALSE(sameToken(token + "0", token));
  std::string last = token;
  // Picking '1' when the digit is already '0' guarantees a real change at an unchanged length, so
  // the contents alone decide the refusal.
  last.back() = last.back() == '0' ? '1' : '0';
  EXPECT_FALSE(sameToken(last, token));
  std::string first = token;
  first.front() = first.front() == '0' ? '1' : '0';
  EXPECT_FALSE(sameToken(first, token));
}

TEST(TapRequest, TakesAnIdAndAPointStrictly) {
  // The unknown member is ignored, and a whole number is accepted where a fraction may stand.
  const auto ok = parseTapRequest(R"({"id": "A-systemSmall", "x": 40, "y": 85.5, "other": []})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->id, "A-systemSmall");
  EXPECT_EQ(ok->x, 40);
  EXPECT_EQ(ok->y, 85.5);
  // Besides missing members and wrong types, the list holds text after the object, an object left
  // open, and 1e999, which is too large for a double.
  for (const char* bad :
       {"", "null", "[]", R"({"id": "A", "x": 1})", R"({"id": "A", "x": "1", "y": 2})",
        R"({"id": 5, "x": 1, "y": 2})", R"({"id": "A", "x": null, "y": 2})",
        R"({"id": "A", "x": 1, "y": 2} trailing)", R"({"id": "A", "x": 1, "y": 2)",
        R"({"id": "A", "x": 1e999, "y": 2})"}) {
    EXPECT_FALSE(parseTapRequest(bad)) << bad;
  }
}

TEST(TapRequest, ABodyNestedFarTooDeepIsRefusedNotACrash) {
  // A parser that recursed once per bracket could exhaust its stack here. The second body puts the
  // nesting in an otherwise ignored member, so valid id, x and y do not save it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(parseTapRequest(deep));
  const std::string deepInside = R"({"id": "A", "x": 1, "y": 2, "more": )" + deep + "}";
  EXPECT_FALSE(parseTapRequest(deepInside));
}

}  // namespace
}  // namespace orvane::web
