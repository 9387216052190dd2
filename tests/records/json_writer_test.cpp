#include "records/json_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace orvane::records {
namespace {

TEST(JsonWriter, PlacesCommasAndEscapesStrings) {
  JsonWriter w;
  w.beginObject();
  w.key("a").string("q\"b\\s\n\x01");
  w.key("list").beginArray().integer(-3).number(0.5).boolean(true).null().endArray();
  w.key("empty").beginObject().endObject();
  w.endObject();
  EXPECT_EQ(w.text(), R"({"a":"q\"b\\s\n\u0001","list":[-3,0.5,true,null],"empty":{}})");
}

// Strings are scanned several bytes at a time: an escape must be found at every position of a
// run, and bytes that look alike (0x20, 0x21, 0x23, 0x5B, 0x5D, 0x7F, 0xFF) must pass unchanged.
TEST(JsonWriter, EscapesAreFoundAtEveryPositionOfLongRuns) {
  const std::string escapes[] = {"\"", "\\", "\n", std::string(1, '\0'), "\x1f"};
  const std::string expected[] = {"\\\"", "\\\\", "\\n", "\\u0000", "\\u001f"};
  const std::string filler =
      " !#[]\x7f\xff\xc3\xa9"
      "abcdefghijklmnop";
  for (size_t e = 0; e < std::size(escapes); ++e) {
    for (size_t at = 0; at < 20; ++at) {
      const std::string text = filler.substr(0, at) + escapes[e] + filler.substr(at);
      JsonWriter w;
      w.string(text);
      EXPECT_EQ(w.text(), "\"" + filler.substr(0, at) + expected[e] + filler.substr(at) + "\"")
          << e << " at " << at;
    }
  }
}

TEST(JsonWriter, NumbersAreShortestRoundTripAndNeverInvalid) {
  JsonWriter w;
  w.beginArray().number(48).number(0.1).number(-0.0).number(1e300);
  w.number(std::numeric_limits<double>::infinity())
      .number(std::numeric_limits<double>::quiet_NaN());
  w.endArray();
  EXPECT_EQ(w.text(), "[48,0.1,0,1e+300,null,null]");
}

}  // namespace
}  // namespace orvane::records

namespace orvane::records {
namespace {

// Written through a sink, a long document arrives in pieces of bounded size that join to the
// same text, and nothing is held back after flush().
TEST(JsonWriter, ASinkGetsTheSameTextInBoundedPieces) {
  auto write = [](JsonWriter& w) {
    w.beginArray();
    for (int i = 0; i < 20000; ++i) {
      w.beginObject().key("n").integer(i).key("s").string("text \"quoted\"").endObject();
    }
    w.endArray();
  };
  JsonWriter whole;
  write(whole);
  std::string joined;
  std::size_t pieces = 0, largest = 0;
  JsonWriter streamed([&](std::string_view piece) {
    joined += piece;
    ++pieces;
    largest = std::max(largest, piece.size());
  });
  write(streamed);
  streamed.flush();
  EXPECT_EQ(joined, whole.text());
  EXPECT_GT(pieces, 1u);
  EXPECT_LT(largest, JsonWriter::kSinkBytes + 64);
  EXPECT_TRUE(streamed.text().empty());
}

}  // namespace
}  // namespace orvane::records
