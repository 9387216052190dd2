// Writing designs, snapshots and entries back out from the same field tables.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <string>

#include "customizable/widget_entry.hpp"
#include "records/parse.hpp"

namespace orvane::customizable {
namespace {

// The first section has both optional members and the second has neither, so one design covers
// writing them and leaving them out.
CustomizableWidgetConfig sampleConfig() {
  CustomizableWidgetConfig c{"abc", "Mine", "systemLarge", {}, defaultColorScheme(), 900};
  c.sections.push_back({"s1", "bulletList", "d1", "Tasks", 3});
  c.sections.push_back({"s2", "metric", "d2", std::nullopt, std::nullopt});
  return c;
}

// Dates appear at two depths, in the snapshot itself and inside a section's data. The fractions
// 0.5 and 0.25 are exact in binary, so comparing with equality is sound.
CustomizableWidgetSnapshot sampleSnapshot() {
  CustomizableWidgetSnapshot s{"abc", {}, records::Date{86400}};
  CustomizableWidgetSectionData d;
  d.listItems = std::vector<std::string>{"one", "two"};
  d.countdownTarget = records::Date{0.5};
  d.progressValue = 0.25;
  s.sections["d1"] = d;
  return s;
}

// The same options must be used in both directions. A failed decode gives an empty optional, which
// is unequal to the record, so it needs no check of its own.
TEST(RecordEncoding, DesignAndSnapshotReadBackAsWritten) {
  const records::CodingOptions files{kWidgetFileDates};
  const auto config = sampleConfig();
  const auto snapshot = sampleSnapshot();
  EXPECT_EQ(
      records::decodeJSON<CustomizableWidgetConfig>(records::encodeJSON(config, files), files),
      config);
  EXPECT_EQ(
      records::decodeJSON<CustomizableWidgetSnapshot>(records::encodeJSON(snapshot, files), files),
      snapshot);
}

TEST(RecordEncoding, AbsentOptionalsAreLeftOut) {
  // The elements below refer to memory owned by this parser, so it has to outlive them and must
  // not parse again while they are in use.
  simdjson::dom::parser parser;
  const std::string text = records::encodeJSON(sampleConfig());
  const simdjson::dom::element root = parser.parse(text);
  const simdjson::dom::element plain = root["sections"].at(1);
  // This error means that the key is missing. A member written as null would be found and give no
  // such error.
  EXPECT_EQ(plain["label"].error(), simdjson::NO_SUCH_FIELD);
  EXPECT_EQ(plain["maxItems"].error(), simdjson::NO_SUCH_FIELD);
  EXPECT_EQ(int64_t(root["sections"].at(0)["maxItems"]), 3);
}

// The entry is written with RFC 3339 dates, as the host writes every entry; the design and the
// snapshot inside it keep their own form, seconds since 2001.
TEST(RecordEncoding, EntryDateIsTextAndNestedDatesAreSeconds) {
  // The three instants differ (3600, 86400 and 0.5 seconds), so a date written in the wrong place
  // or form is noticed.
  const CustomizableWidgetEntry entry{records::Date{3600}, sampleConfig(), sampleSnapshot()};
  const std::string text =
      records::encodeJSON(entry, records::CodingOptions{records::DateStrategy::iso8601});
  simdjson::dom::parser parser;
  const simdjson::dom::element root = parser.parse(text);
  EXPECT_EQ(std::string_view(root["date"]), "2001-01-01T01:00:00Z");
  EXPECT_EQ(double(root["config"]["refreshCadence"]), 900);
  EXPECT_EQ(double(root["snapshot"]["lastRefreshed"]), 86400);
  EXPECT_EQ(double(root["snapshot"]["sections"]["d1"]["countdownTarget"]), 0.5);
}

TEST(RecordEncoding, EntryWithoutDesignHasOnlyItsDate) {
  const CustomizableWidgetEntry entry{records::Date{0}, std::nullopt, std::nullopt};
  // Comparing the whole text also rules out null members for the missing design and snapshot.
  EXPECT_EQ(records::encodeJSON(entry, records::CodingOptions{records::DateStrategy::iso8601}),
            R"({"date":"2001-01-01T00:00:00Z"})");
}

}  // namespace
}  // namespace orvane::customizable
