// Preferences files whose shape the property-list parser cannot survive (nesting deep enough to
// overflow its stack, shared containers that expand to billions of nodes) hold no keys, and the
// lookup returns instead of crashing; files shaped as writers write them are read as before.
#include <gtest/gtest.h>

#include <string>

#include "reliability/binary_plist.hpp"
#include "store/preferences.hpp"
#include "support/temp_store.hpp"

namespace orvane::store {
namespace {

using testing::BinaryPlist;

constexpr std::string_view kKey = "favoritePipelines";
constexpr std::string_view kValue = R"([{"id":"F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366","name":"N"}])";

std::string xmlPlist(const std::string& dictBody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><dict><key>favoritePipelines</key>"
         "<data>W3siaWQiOiJGM0JGRDE3Mi1BRUMwLTQyRTMtOEI4Ri0zQTVDN0U5MUYzNjYiLCJuYW1lIjoiTiJ9XQ==</"
         "data>" +
         dictBody + "</dict></plist>\n";
}

std::string repeated(std::string_view s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// A dictionary holding the data value and, under "other", `other`.
std::string binaryWith(BinaryPlist& p, BinaryPlist::Ref other) {
  const auto key = p.ascii(kKey), value = p.data(kValue), otherKey = p.ascii("other");
  return p.bytes(p.dict({key, otherKey}, {value, other}));
}

std::string deepBinary(int depth) {
  BinaryPlist p;
  BinaryPlist::Ref inner = p.array({});
  for (int i = 1; i < depth; ++i) inner = p.array({inner});
  return binaryWith(p, inner);
}

// Each level an array holding the level below twice: 2^levels nodes once expanded.
std::string sharedBinary(int levels) {
  BinaryPlist p;
  BinaryPlist::Ref inner = p.ascii("x");
  for (int i = 0; i < levels; ++i) inner = p.array({inner, inner});
  return binaryWith(p, inner);
}

struct Case {
  const char* what;
  std::string bytes;
  bool read;  // whether the data value is found
};

TEST(PropertyListLimits, ShapesTheParserCannotSurviveHoldNoKeys) {
  const Case cases[] = {
      {"XML nested 200,000 arrays deep",
       xmlPlist("<key>other</key>" + repeated("<array>", 200000) + repeated("</array>", 200000)),
       false},
      {"XML opening 200,000 arrays and closing none", xmlPlist(repeated("<array>", 200000)), false},
      {"XML with attributes on 200,000 nested arrays",
       xmlPlist(repeated("<array  x=\"/\">", 200000)), false},
      {"XML whose end tags in a comment would hide the nesting",
       xmlPlist(repeated("<array><!-- </array> -->", 200000)), false},
      {"binary nested 200,000 arrays deep", deepBinary(200000), false},
      {"binary arrays sharing their elements, 2^40 nodes expanded", sharedBinary(40), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dataValueInPropertyList(c.bytes, kKey).has_value(), c.read);
  }
}

TEST(PropertyListLimits, FilesShapedAsWritersWriteThemAreRead) {
  BinaryPlist sharedLeaves;  // writers share equal strings: one object, many references
  const auto word = sharedLeaves.ascii("same");
  const std::string shared = binaryWith(sharedLeaves, sharedLeaves.array(std::vector(5000, word)));
  const Case cases[] = {
      {"binary written by the library",
       testing::propertyList({{std::string(kKey), std::string(kValue)}}), true},
      {"XML written by the library",
       testing::propertyList({{std::string(kKey), std::string(kValue)}}, testing::PlistFormat::xml),
       true},
      {"XML nested 500 arrays deep",
       xmlPlist("<key>other</key>" + repeated("<array>", 500) + repeated("</array>", 500)), true},
      {"XML with comments, CDATA, empty elements and many siblings",
       xmlPlist("<!-- a <dict> in a comment --><key>other</key><array>" +
                repeated("<array/><true/><string><![CDATA[</array>]]></string>", 2000) +
                "</array>"),
       true},
      {"binary nested 500 arrays deep", deepBinary(500), true},
      {"binary with 5000 references to one string", shared, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto value = dataValueInPropertyList(c.bytes, kKey);
    ASSERT_EQ(value.has_value(), c.read);
    EXPECT_EQ(*value, kValue);
  }
}

}  // namespace
}  // namespace orvane::store
