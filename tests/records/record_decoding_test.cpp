// The shared decoding rules, shown on the records that use them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "records/records.hpp"

namespace orvane::records {
namespace {

// Dates are ISO 8601 text under these options, which is why a createdAt given as a bare number is
// among the failing records below.
constexpr CodingOptions kIso{DateStrategy::iso8601};

// The closing brace is left off on purpose so that feed() can append more members. The line break
// inside the raw string falls between two members, where JSON allows white space.
const std::string kFeedItem = R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":"T",
  "isFavorite":true,"createdAt":"2026-03-01T08:15:00Z")";

// `extra` must be empty or start with a comma, since it is pasted straight after the createdAt
// value and before the closing brace. An empty result means the whole record was refused.
std::optional<FeedItemMock> feed(const std::string& extra) {
  return decodeJSON<FeedItemMock>(kFeedItem + extra + "}", kIso);
}

struct Case {
  const char* what;
  std::string extra;  // appended to a valid feed item
  bool valid;
};

TEST(RecordDecoding, RequiredOptionalAndTypeRules) {
  // An optional field may be missing or null, but a value of the wrong type is not treated as
  // absent: it fails the whole record, so `"subtitle":5` gives no item at all.
  const Case cases[] = {
      {"plain", "", true},
      {"unknown keys are ignored", R"(,"extra":[1,{"x":null}],"Title":5)", true},
      {"optional null is absent", R"(,"subtitle":null)", true},
      {"optional of the wrong type", R"(,"subtitle":5)", false},
      {"optional string as array", R"(,"contentColor":["ff0000"])", false},
      {"duplicate key keeps the first", R"(,"title":"second")", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(feed(c.extra).has_value(), c.valid);
  }
  // The first title counts; the later one is not read.
  const auto twice = feed(R"(,"title":"second")");
  // Stops the test here when decoding failed, because the next line dereferences the optional.
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->title, "T");
}

TEST(RecordDecoding, MissingNullOrMistypedRequiredFieldsFail) {
  // Each text departs from a valid item in one respect: id missing, title null, isFavorite
  // missing, 1 in place of a boolean, a malformed id, date text that is no date, a numeric date,
  // an array around the object, and a missing final brace. In the last one every field is complete
  // before the text ends, yet the record must still fail.
  for (
      const char* text : {
          R"({"title":"T","isFavorite":true,"createdAt":"2026-03-01T08:15:00Z"})",
          R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":null,"isFavorite":true,"createdAt":"2026-03-01T08:15:00Z"})",
          R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":"T","createdAt":"2026-03-01T08:15:00Z"})",
          R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":"T","isFavorite":1,"createdAt":"2026-03-01T08:15:00Z"})",
          R"({"id":"not-a-uuid","title":"T","isFavorite":true,"createdAt":"2026-03-01T08:15:00Z"})",
          R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":"T","isFavorite":true,"createdAt":"yesterday"})",
          R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":"T","isFavorite":true,"createdAt":770000000})",
          R"([{"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":"T","isFavorite":true,"createdAt":"2026-03-01T08:15:00Z"}])",
          R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":"T","isFavorite":true,"createdAt":"2026-03-01T08:15:00Z")",
      }) {
    EXPECT_FALSE(decodeJSON<FeedItemMock>(text, kIso)) << text;
  }
}

TEST(RecordDecoding, SixtyFourBitIntegers) {
  // Ends right after the colon, so each case's number is pasted in as raw JSON. A quoted "5"
  // therefore arrives as a string and not as a number.
  const std::string head =
      R"({"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","headline":"H","createdAt":"2026-03-01T08:15:00Z","sourceCount":)";
  struct IntCase {
    const char* number;
    // Empty means that the whole record must fail to decode, not that the field is left unset.
    std::optional<int64_t> value;
  };
  // What counts is the value, not the spelling: 5.0 and 1e3 are whole and accepted as 5 and 1000,
  // while 5.5 is refused. 9223372036854775808 is one above INT64_MAX and must fail rather than
  // wrap or be rounded, and 1e400 is beyond even a double.
  const IntCase cases[] = {
      {"5", 5},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},
      {"5.0", 5},
      {"5.5", std::nullopt},
      {"-0", 0},
      {"1e3", 1000},
      {"1e400", std::nullopt},
      {"\"5\"", std::nullopt},
      {"true", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const auto d = decodeJSON<NewsDigestItemMock>(head + c.number + "}", kIso);
    // Once this holds, a decoded record implies an expected value, so `*c.value` below is never
    // read while empty.
    ASSERT_EQ(d.has_value(), c.value.has_value());
    if (d) {
      EXPECT_EQ(d->sourceCount, *c.value);
    }
  }
}

TEST(RecordDecoding, SharedRecordEdgeCases) {
  const char* uuid = R"("id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11")";
  // A std::string is needed here because `"{" + uuid` would try to add two character pointers.
  const std::string u(uuid);
  // A pipeline without isFavorite is valid (it is optional there).
  EXPECT_TRUE(decodeJSON<PipelineMock>("{" + u + R"(,"name":"N"})"));
  // A digest without sourceCount is invalid; with keyFindings null it has none.
  EXPECT_FALSE(decodeJSON<NewsDigestItemMock>(
      "{" + u + R"(,"headline":"H","createdAt":"2026-03-01T08:15:00Z"})", kIso));
  // sourceCount is present this time, so the null keyFindings is the only unusual part, and it
  // must read as an absent list.
  const auto digest = decodeJSON<NewsDigestItemMock>(
      "{" + u +
          R"(,"headline":"H","sourceCount":2,"keyFindings":null,"createdAt":"2026-03-01T08:15:00Z"})",
      kIso);
  ASSERT_TRUE(digest);
  EXPECT_FALSE(digest->keyFindings);
  // Findings must all be strings.
  EXPECT_FALSE(decodeJSON<NewsDigestItemMock>(
      "{" + u +
          R"(,"headline":"H","sourceCount":2,"keyFindings":["a",null],"createdAt":"2026-03-01T08:15:00Z"})",
      kIso));
  // A project with an empty items array is valid; one task with a lower-case priority voids it.
  EXPECT_TRUE(decodeJSON<ToDoProjectMock>(R"({"items":[],"name":"x"})"));
  // An empty items array is accepted above, but a missing one is not: the field is required even
  // though it may hold nothing.
  EXPECT_FALSE(decodeJSON<ToDoProjectMock>(R"({"name":"x"})"));
  EXPECT_FALSE(decodeJSON<ToDoProjectMock>(
      "{\"items\":[{" + u + R"(,"title":"t","priority":"high","status":"Active"}]})"));
  EXPECT_FALSE(decodeJSON<ToDoProjectMock>(
      "{\"items\":[{" + u + R"(,"title":"t","priority":"High","status":"active"}]})"));
  // The counterpart of the two failures above. It differs from each only in the case of one
  // letter, so the letter case alone made them fail. It also shows that a project needs no name.
  EXPECT_TRUE(decodeJSON<ToDoProjectMock>(
      "{\"items\":[{" + u + R"(,"title":"t","priority":"High","status":"Active"}]})"));
  // An agent session's id is any text.
  EXPECT_TRUE(decodeJSON<std::vector<AgentSessionMock>>(
      R"([{"id":"session 7","phase":"running","goal":""}])"));
  // The second session lacks its goal, and that one element voids the whole list. The empty goal
  // in the valid list above is fine, because a required text has to be present but may be empty.
  EXPECT_FALSE(decodeJSON<std::vector<AgentSessionMock>>(
      R"([{"id":"a","phase":"running","goal":"g"},{"id":"b","phase":"running"}])"));
}

// Members are found in any order, among unknown keys; of a key given twice the first counts,
// wherever either occurrence stands.
TEST(RecordDecoding, KeysInAnyOrderAndTheFirstOfEqualKeysCounts) {
  const std::string id = R"("id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11")";
  const std::string badId = R"("id":"not a uuid")";
  const std::string fav = R"("isFavorite":true)";
  const std::string a = R"("createdAt":"2026-03-01T08:15:00Z")";
  // Differs from `a` only in the day, so the createdAt that comes out tells which of two
  // occurrences was read.
  const std::string b = R"("createdAt":"2026-03-02T08:15:00Z")";
  struct Order {
    const char* what;
    std::string text;
    const char* title;  // nullptr: the record is invalid
    std::optional<std::string> subtitle;
    std::string createdAt;
  };
  // The two cases with a bad id show both sides of the rule: a malformed second id is ignored
  // unread, while a malformed first id fails the record even though a good one follows. Likewise a
  // null subtitle that comes first settles the field as absent, and the later "late" is not taken
  // up.
  const Order cases[] = {
      {"the fields' order", "{" + id + R"(,"title":"t","subtitle":"s",)" + fav + "," + a + "}", "t",
       "s", "2026-03-01T08:15:00Z"},
      {"backwards", "{" + a + "," + fav + R"(,"subtitle":"s","title":"t",)" + id + "}", "t", "s",
       "2026-03-01T08:15:00Z"},
      {"unknown keys between",
       R"({"x":1,)" + id + R"(,"y":[2],"title":"t","z":{"title":"no"},)" + fav + "," + a + "}", "t",
       std::nullopt, "2026-03-01T08:15:00Z"},
      {"a key again after",
       "{" + id + R"(,"title":"first",)" + fav + "," + a + R"(,"title":"second"})", "first",
       std::nullopt, "2026-03-01T08:15:00Z"},
      {"the first occurrence out of order",
       R"({"title":"first",)" + id + R"(,"title":"second",)" + fav + "," + a + "}", "first",
       std::nullopt, "2026-03-01T08:15:00Z"},
      {"a later field's key twice, early",
       "{" + id + "," + a + R"(,"title":"t",)" + fav + "," + b + "}", "t", std::nullopt,
       "2026-03-01T08:15:00Z"},
      {"the first key twice, the second bad",
       "{" + id + "," + badId + R"(,"title":"t",)" + fav + "," + a + "}", "t", std::nullopt,
       "2026-03-01T08:15:00Z"},
      {"the first key twice, the first bad",
       "{" + badId + "," + id + R"(,"title":"t",)" + fav + "," + a + "}", nullptr, std::nullopt,
       ""},
      {"null first, then a value",
       "{" + id + R"(,"title":"t","subtitle":null,)" + fav + "," + a + R"(,"subtitle":"late"})",
       "t", std::nullopt, "2026-03-01T08:15:00Z"},
  };
  for (const Order& c : cases) {
    SCOPED_TRACE(c.what);
    const auto item = decodeJSON<FeedItemMock>(c.text, kIso);
    ASSERT_EQ(item.has_value(), c.title != nullptr);
    // An expected failure has no fields to compare.
    if (!item) continue;
    EXPECT_EQ(item->title, c.title);
    EXPECT_EQ(item->subtitle, c.subtitle);
    EXPECT_EQ(formatRFC3339(item->createdAt), c.createdAt);
  }
}

// The directory readers decode every file into one record: what a record held before, or what a
// failed decode left, must never show through in the next one.
template <class T>
void expectReusedDecodesLikeFresh(const std::vector<std::string>& texts) {
  // The reader and the record live across all the texts, so the order of the texts matters: each
  // one is decoded over whatever the one before it left behind.
  JsonReader reader;
  T reused{};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto fresh = decodeJSON<T>(text, kIso);
    std::string padded = text;
    // simdjson may read up to SIMDJSON_PADDING bytes past the end of its input, so the buffer
    // needs that much spare capacity. Reserving leaves the size, and so the text, unchanged.
    padded.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    ASSERT_EQ(reader.decodeInto(padded, kIso, reused), fresh.has_value());
    if (fresh) {
      // Compared as encoded text, where absent optionals are left out: a subtitle surviving from
      // an earlier record would appear as an extra key. After a failed decode the record is not
      // compared, only reused.
      EXPECT_EQ(encodeJSON(reused, kIso), encodeJSON(*fresh, kIso));
    }
  }
}

TEST(RecordDecoding, ARecordDecodedAgainHoldsOnlyTheNewText) {
  const std::string id = R"("id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11")";
  const std::string created = R"("createdAt":"2026-03-01T08:15:00Z")";
  // The first item fills many optional fields, and the second leaves nearly all of them out. Then
  // come a text cut off inside a string and a mistyped subtitle, both of which can fail with
  // fields already written. The last, bare item must show none of it.
  expectReusedDecodesLikeFresh<FeedItemMock>({
      "{" + id + R"(,"title":"a long title that needs storage of its own","subtitle":"s",)" +
          R"("isFavorite":true,"productType":"agent","thumbnailFileName":"t.png",)" +
          R"("richCardFallback":"r","contentIcon":"i","contentColor":"ffffff",)" + created + "}",
      "{" + id + R"(,"title":"b","isFavorite":false,"subtitle":null,)" + created + "}",
      "{" + id + R"(,"title":"c","isFavorite":true,"subtitle":"half)",
      "{" + id + R"(,"title":"d","isFavorite":true,"subtitle":5,)" + created + "}",
      "{" + id + R"(,"title":"e","isFavorite":true,)" + created + "}",
  });
  // The findings shrink from three to one, fail at the 7 after "x" has been read, and are then
  // null and finally empty, so leftover elements would show at each step.
  expectReusedDecodesLikeFresh<NewsDigestItemMock>({
      "{" + id + R"(,"headline":"h","summary":"s","sourceCount":3,)" +
          R"("keyFindings":["one","two","three"],)" + created + "}",
      "{" + id + R"(,"headline":"h","sourceCount":1,"keyFindings":["only"],)" + created + "}",
      "{" + id + R"(,"headline":"h","sourceCount":1,"keyFindings":["x",7],)" + created + "}",
      "{" + id + R"(,"headline":"h","sourceCount":2,"keyFindings":null,)" + created + "}",
      "{" + id + R"(,"headline":"h","sourceCount":2,"keyFindings":[],)" + created + "}",
  });
  const std::string task =
      "{" + id + R"(,"title":"first task title, long enough","priority":"High","status":"Active"})";
  const std::string other = "{" + id + R"(,"title":"t","priority":"Low","status":"Completed"})";
  const std::string lowerCase = "{" + id + R"(,"title":"t","priority":"low","status":"Active"})";
  // The task list goes from three to one, fails on its second task, becomes empty and grows to two
  // again.
  expectReusedDecodesLikeFresh<ToDoProjectMock>({
      R"({"items":[)" + task + "," + other + "," + task + "]}",
      R"({"items":[)" + other + "]}",
      R"({"items":[)" + task + "," + lowerCase + "]}",
      R"({"items":[]})",
      R"({"items":[)" + other + "," + task + "]}",
  });
}

// Enumeration texts match whole and exactly, whatever bytes stand around them in the document.
TEST(RecordDecoding, EnumerationTextsMatchWholeAndExactly) {
  // Leaves the task, the items array and the project open; the loop below adds the two enumeration
  // members and closes all three.
  const std::string task = R"({"items":[{"id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11","title":"t",)";
  const struct {
    std::string priority, status;  // JSON string contents
    bool valid;
  } cases[] = {
      {"Low", "Active", true},
      {"Medium", "Completed", true},
      {"High", "Cancelled", true},
      {"Urgent", "Active", true},
      {"Lo", "Active", false},
      {"LowX", "Active", false},
      {"Low\\u0000", "Active", false},
      {"Low", "Active\\u0000", false},
      {"low", "Active", false},
      {"MEDIUM", "Active", false},
      {"Urgent ", "Active", false},
      {"", "Active", false},
      {"Medium", "Completedd", false},
      {"Medium", "Cancelle", false},
      {"MediumMediumMedium", "Active", false},
      {"Medium", "Completed and then some more text", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.priority + " " + c.status);
    const std::string text =
        task + R"("priority":")" + c.priority + R"(","status":")" + c.status + R"("}]})";
    const auto project = decodeJSON<ToDoProjectMock>(text);
    ASSERT_EQ(project.has_value(), c.valid);
    if (!project) continue;
    // The valid contents hold no escapes, so the raw JSON text can be compared directly with the
    // enumeration's own text.
    EXPECT_EQ(enumText(project->items[0].priority), c.priority);
    EXPECT_EQ(enumText(project->items[0].status), c.status);
  }
}

TEST(RecordDecoding, PrioritiesCompareByDeclarationNotByText) {
  // Ordered as text, "High" would come before "Low" and "Medium", so these comparisons hold only
  // if the declared order is used.
  EXPECT_LT(ToDoPriorityMock::low, ToDoPriorityMock::medium);
  EXPECT_LT(ToDoPriorityMock::medium, ToDoPriorityMock::high);
  EXPECT_LT(ToDoPriorityMock::high, ToDoPriorityMock::urgent);
  EXPECT_EQ(enumFromText<ToDoPriorityMock>("Urgent"), ToDoPriorityMock::urgent);
  EXPECT_FALSE(enumFromText<ToDoPriorityMock>("URGENT"));
  EXPECT_EQ(enumText(ToDoStatusMock::cancelled), "Cancelled");
}

TEST(RecordEncoding, WritesTheSameKeysLeavingAbsentOptionalsOut) {
  auto item = feed(R"(,"subtitle":null,"productType":"podcast")");
  ASSERT_TRUE(item);
  // The id was read in lower case and is written in upper case, and the null subtitle leaves no
  // key behind instead of being written as null.
  EXPECT_EQ(encodeJSON(*item, kIso),
            R"({"id":"3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11","title":"T","isFavorite":true,)"
            R"("createdAt":"2026-03-01T08:15:00Z","productType":"podcast"})");
  // What is written reads back to the same record.
  const auto again = decodeJSON<FeedItemMock>(encodeJSON(*item, kIso), kIso);
  ASSERT_TRUE(again);
  EXPECT_EQ(encodeJSON(*again, kIso), encodeJSON(*item, kIso));
}

}  // namespace
}  // namespace orvane::records
