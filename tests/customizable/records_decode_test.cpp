// Decoding designs and snapshots: which documents are records and which fail as a whole.
#include <gtest/gtest.h>

#include <string>

#include "case_name.hpp"
#include "customizable/widget_config.hpp"
#include "customizable/widget_entry.hpp"
#include "customizable/widget_snapshot.hpp"
#include "records/parse.hpp"

namespace orvane::customizable {
namespace {

// Both kinds of document are decoded with these options, under which a date is a plain number of
// seconds and not text.
const records::CodingOptions kFileDates{kWidgetFileDates};

// A bare member without outer braces, so that it can be spliced between the other members of a
// design.
constexpr const char* kScheme =
    R"("colorScheme":{"background":"1C1C1E","primary":"FFFFFF","secondary":"8E8E93","accent":"0A84FF","style":"solid"})";

// A design whose sections and last members are the given JSON texts.
std::string config(const std::string& sections,
                   const std::string& rest = R"("refreshCadence":900)") {
  // An empty rest drops its comma as well, so config(kSection, "") is still well-formed JSON. The
  // CadenceMissing case therefore fails for the absent member and not for a syntax error.
  return R"({"id":"abc","name":"Mine","family":"systemMedium","sections":[)" + sections + "]," +
         kScheme + (rest.empty() ? "" : "," + rest) + "}";
}

// The smallest complete section: label and maxItems may be absent, the three members here may not.
constexpr const char* kSection = R"({"id":"s1","type":"metric","dataSourceId":"d1"})";

// One row of the tables below. The json is a whole document, and decodes says whether a record
// must come out of it; which member was at fault is not checked.
struct DocumentCase {
  const char* name;
  // GoogleTest finds this friend through its argument and prints the row by name; without it the
  // row would show up in messages as raw bytes.
  friend void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }
  std::string json;
  bool decodes;
};

class ConfigDecoding : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(ConfigDecoding, DecodesOrFailsAsAWhole) {
  // The result is an optional: a fault at any depth leaves it empty, with no partly filled record.
  // The document is added to the message because the assertion alone shows just two booleans.
  const auto decoded = records::decodeJSON<CustomizableWidgetConfig>(GetParam().json, kFileDates);
  EXPECT_EQ(decoded.has_value(), GetParam().decodes) << GetParam().json;
}

// An optional member may be null or absent, but refreshCadence is required and null does not stand
// in for it. maxItems takes a number with an integral value: 5.0 passes, 2.5 does not. Its upper
// limit is 9223372036854775807, the largest signed 64-bit integer; one more fails, and so does
// 1e19, which is integral but too large. A quoted number is never converted. OneBadSectionFailsAll
// has a valid first section and a second without dataSourceId. Malformed cuts off the opening
// brace with substr(1).
INSTANTIATE_TEST_SUITE_P(
    Documents, ConfigDecoding,
    ::testing::Values(
        DocumentCase{"Valid", config(kSection), true},
        DocumentCase{"UnknownKeysIgnored", config(kSection, R"("refreshCadence":1,"extra":[1,{}])"),
                     true},
        DocumentCase{"EmptySections", config(""), true},
        DocumentCase{"CadenceMissing", config(kSection, ""), false},
        DocumentCase{"CadenceNull", config(kSection, R"("refreshCadence":null)"), false},
        DocumentCase{"CadenceText", config(kSection, R"("refreshCadence":"900")"), false},
        DocumentCase{"CadenceFraction", config(kSection, R"("refreshCadence":0.5)"), true},
        DocumentCase{
            "LabelAndMaxItemsNull",
            config(
                R"({"id":"s","type":"bulletList","dataSourceId":"d","label":null,"maxItems":null})"),
            true},
        DocumentCase{"MaxItemsIntegralDouble",
                     config(R"({"id":"s","type":"bulletList","dataSourceId":"d","maxItems":5.0})"),
                     true},
        DocumentCase{"MaxItemsFraction",
                     config(R"({"id":"s","type":"bulletList","dataSourceId":"d","maxItems":2.5})"),
                     false},
        DocumentCase{
            "MaxItemsLargest",
            config(
                R"({"id":"s","type":"bulletList","dataSourceId":"d","maxItems":9223372036854775807})"),
            true},
        DocumentCase{
            "MaxItemsBeyond64Bits",
            config(
                R"({"id":"s","type":"bulletList","dataSourceId":"d","maxItems":9223372036854775808})"),
            false},
        DocumentCase{"MaxItemsHugeDouble",
                     config(R"({"id":"s","type":"bulletList","dataSourceId":"d","maxItems":1e19})"),
                     false},
        DocumentCase{"MaxItemsText",
                     config(R"({"id":"s","type":"bulletList","dataSourceId":"d","maxItems":"5"})"),
                     false},
        DocumentCase{"LabelNumber",
                     config(R"({"id":"s","type":"metric","dataSourceId":"d","label":5})"), false},
        DocumentCase{"OneBadSectionFailsAll",
                     config(std::string(kSection) + R"(,{"id":"s2","type":"metric"})"), false},
        DocumentCase{"NullSection", config(std::string(kSection) + ",null"), false},
        DocumentCase{"IdNumber",
                     R"({"id":7,"name":"n","family":"f","sections":[],)" + std::string(kScheme) +
                         R"(,"refreshCadence":1})",
                     false},
        DocumentCase{
            "SchemeWithoutStyle",
            R"({"id":"a","name":"n","family":"f","sections":[],"colorScheme":{"background":"0","primary":"0","secondary":"0","accent":"0"},"refreshCadence":1})",
            false},
        DocumentCase{"TopLevelArray", "[" + config(kSection) + "]", false},
        DocumentCase{"Malformed", config(kSection).substr(1), false}),
    fixtures::CaseName{});

// The two members a snapshot needs besides its sections. The cases that test one of them pass
// their own rest, such as a document with configId alone.
constexpr const char* kSnapshotBase = R"("configId":"abc","lastRefreshed":0)";

// Sections here form an object keyed by data source id, unlike the array in a design; the
// SectionsArray case relies on that difference.
std::string snapshot(const std::string& sections, const std::string& rest = kSnapshotBase) {
  return R"({"sections":{)" + sections + "}" + (rest.empty() ? "" : "," + rest) + "}";
}

class SnapshotDecoding : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(SnapshotDecoding, DecodesOrFailsAsAWhole) {
  const auto decoded = records::decodeJSON<CustomizableWidgetSnapshot>(GetParam().json, kFileDates);
  EXPECT_EQ(decoded.has_value(), GetParam().decodes) << GetParam().json;
}

// Null is accepted for a field of a section's data but not for the data itself, nor for an element
// of a list. One wrong element is enough to lose the whole snapshot: the number 3 in section b
// also discards the good metric in a. Fields of several section types may sit together in one
// value, since the data does not say which type it belongs to. Dates must be numbers, so ISO text
// fails for lastRefreshed and for countdownTarget.
INSTANTIATE_TEST_SUITE_P(
    Documents, SnapshotDecoding,
    ::testing::Values(
        DocumentCase{"Valid", snapshot(R"("d1":{"metricValue":"42"})"), true},
        DocumentCase{"EmptySections", snapshot(""), true},
        DocumentCase{
            "AllFieldsNull",
            snapshot(
                R"("d":{"metricValue":null,"listItems":null,"progressValue":null,"countdownTarget":null})"),
            true},
        DocumentCase{
            "SeveralTypesInOneValue",
            snapshot(
                R"("d":{"metricValue":"1","listItems":["a"],"progressValue":0.5,"chartValues":[1,2.5],"countdownTarget":12.5,"imageURL":"x"})"),
            true},
        DocumentCase{"LastRefreshedIsoText",
                     snapshot("", R"("configId":"abc","lastRefreshed":"2001-01-01T00:00:00Z")"),
                     false},
        DocumentCase{"LastRefreshedMissing", snapshot("", R"("configId":"abc")"), false},
        DocumentCase{"ConfigIdMissing", snapshot("", R"("lastRefreshed":0)"), false},
        DocumentCase{"CountdownTargetText",
                     snapshot(R"("d":{"countdownTarget":"2030-01-01T00:00:00Z"})"), false},
        DocumentCase{"ListItemNumberFailsOtherSectionsToo",
                     snapshot(R"("a":{"metricValue":"1"},"b":{"listItems":["x",3]})"), false},
        DocumentCase{"ListItemNull", snapshot(R"("b":{"listItems":["x",null]})"), false},
        DocumentCase{"ChartValueText", snapshot(R"("b":{"chartValues":[1,"2"]})"), false},
        DocumentCase{"QuoteTextNumber", snapshot(R"("q":{"quoteText":5})"), false},
        DocumentCase{"ProgressValueText", snapshot(R"("p":{"progressValue":"0.5"})"), false},
        DocumentCase{"SectionValueNull", snapshot(R"("p":null)"), false},
        DocumentCase{"SectionValueArray", snapshot(R"("p":[])"), false},
        DocumentCase{"SectionsArray", R"({"configId":"a","sections":[],"lastRefreshed":0})",
                     false}),
    fixtures::CaseName{});

// A plain test can share the fixture's name because the parameterised ones are registered under
// Documents/ConfigDecoding.
TEST(ConfigDecoding, ReadsEveryMember) {
  const auto decoded = records::decodeJSON<CustomizableWidgetConfig>(
      config(R"({"id":"s","type":"bulletList","dataSourceId":"d","label":"Todo","maxItems":5.0},)" +
                 std::string(kSection),
             R"("refreshCadence":-12.5)"),
      kFileDates);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->id, "abc");
  // Decoding does not check the range: a negative, fractional cadence comes through unchanged, and
  // code that uses it has to cope.
  EXPECT_EQ(decoded->refreshCadence, -12.5);
  EXPECT_EQ(decoded->colorScheme.accent, "0A84FF");
  // The size must be right before the sections are indexed. Their order is that of the JSON array,
  // so the spelled-out section is first and kSection second.
  ASSERT_EQ(decoded->sections.size(), 2u);
  EXPECT_EQ(decoded->sections[0].label, "Todo");
  // Written as 5.0 in the document and held as the integer 5.
  EXPECT_EQ(decoded->sections[0].maxItems, 5);
  EXPECT_EQ(decoded->sections[1].label, std::nullopt);
  EXPECT_EQ(decoded->sections[1].maxItems, std::nullopt);
}

// Zero is midnight UTC on 1 January 2001. 86400.5 is one day and half a second later, which the
// formatter writes as 2001-01-02T00:00:00.500Z; the fraction appears only where there is one, as
// the two expected texts show.
TEST(SnapshotDecoding, DatesAreSecondsSince2001) {
  const auto decoded = records::decodeJSON<CustomizableWidgetSnapshot>(
      snapshot(R"("c":{"countdownTarget":86400.5})"), kFileDates);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(records::formatRFC3339(decoded->lastRefreshed), "2001-01-01T00:00:00Z");
  // The optional is tested first because the next statement dereferences it.
  ASSERT_TRUE(decoded->sections.at("c").countdownTarget);
  EXPECT_EQ(records::formatRFC3339(*decoded->sections.at("c").countdownTarget),
            "2001-01-02T00:00:00.500Z");
}

}  // namespace
}  // namespace orvane::customizable
