#include "records/json_writer.hpp"

#include <gtest/gtest.h>

#include <limits>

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
