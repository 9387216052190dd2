// Why a record is refused: the decoder that the widgets use says where and what, and saying it
// changes no verdict.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/records.hpp"

namespace orvane::records {
namespace {

// With these options a date is read as RFC 3339 text. The cases that decode a bare list pass `{}`
// instead.
constexpr CodingOptions kIso{DateStrategy::iso8601};
constexpr const char* kId = R"("id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11")";

// Supplies a valid id and title, so a case writes just the members it is about. `members` must not
// be empty, since the comma before it would then make the text invalid JSON.
std::string feed(const std::string& members) {
  return std::string("{") + kId + ",\"title\":\"T\"," + members + "}";
}
// The first task is valid, so a fault in the second must be reported at `items[1]`, which shows
// that the index is counted. Both tasks carry the same id, and a project built this way still
// decodes.
std::string project(const std::string& secondTask) {
  return std::string(R"({"items":[{)") + kId +
         R"(,"title":"a","priority":"High","status":"Active"},{)" + kId + "," + secondTask + "}]}";
}

// Decodes `text` as a T both ways: the verdicts must agree, and the reason is returned.
template <class T>
std::optional<DecodeError> reasonFor(const std::string& text, const CodingOptions& o) {
  // One reader serves both decodes, first without a reason and then with one.
  JsonReader reader;
  DecodeError why;
  const auto plain = reader.decode<T>(text, o);
  const auto explained = reader.decode<T>(text, o, why);
  // This has to be an EXPECT: gtest's ASSERT macros return without a value and so work just in
  // void functions.
  EXPECT_EQ(plain.has_value(), explained.has_value()) << text;
  // The records are compared through their encoded JSON, so T needs no equality operator here.
  if (plain && explained) {
    EXPECT_EQ(encodeJSON(*plain, o), encodeJSON(*explained, o));
  }
  // The sense is inverted for the callers: an empty result means that the text decoded, and a
  // value is the reason it did not.
  return explained ? std::nullopt : std::optional(why);
}

// `decode` is a stored function, so cases for different record types fit in one table and each
// decode runs inside the loop, under the trace that names its case.
struct ReasonCase {
  const char* what;
  std::function<std::optional<DecodeError>()> decode;
  DecodeProblem problem;
  // The path as `keyPath` writes it, such as `items[1].priority`; empty when the fault is in the
  // text as a whole.
  std::string path;
  std::string message;  // describe()
};

TEST(DecodeReasons, SayWhereAndWhatForEveryRule) {
  // The inner lambda copies `members`, because the parameter is gone by the time the loop calls
  // it.
  const auto feedItem = [](std::string members) {
    return [members] { return reasonFor<FeedItemMock>(feed(members), kIso); };
  };
  // Puts the members into the second task, so the expected paths begin with `items[1]`.
  const auto task = [](std::string members) {
    return [members] { return reasonFor<ToDoProjectMock>(project(members), kIso); };
  };
  // Headline and date are already valid here, which leaves the source count and the key findings
  // to the case.
  const auto digest = [](std::string members) {
    return [members] {
      return reasonFor<NewsDigestItemMock>(
          std::string("{") + kId + R"(,"headline":"H","createdAt":"2026-03-01T08:15:00Z",)" +
              members + "}",
          kIso);
    };
  };
  // Each row breaks one rule and gives the reason in three forms: problem, path and full message.
  // The integer row uses 9223372036854775808, which is 2^63 and one more than a signed 64-bit
  // integer holds. In the row that is not JSON, the third line has two spaces, the seven
  // characters of the quoted key and a space, so the unexpected quote stands at column 11.
  const ReasonCase cases[] = {
      {"a required key missing", feedItem(R"("createdAt":"2026-03-01T08:15:00Z")"),
       DecodeProblem::missing, "isFavorite", "isFavorite: missing"},
      {"a required value null", feedItem(R"("isFavorite":null,"createdAt":"2026-03-01T08:15:00Z")"),
       DecodeProblem::null, "isFavorite", "isFavorite: null"},
      {"the wrong type", feedItem(R"("isFavorite":"yes","createdAt":"2026-03-01T08:15:00Z")"),
       DecodeProblem::wrongType, "isFavorite", R"(isFavorite: expected boolean, found string)"},
      {"an optional of the wrong type",
       feedItem(R"("isFavorite":true,"createdAt":"2026-03-01T08:15:00Z","subtitle":5)"),
       DecodeProblem::wrongType, "subtitle", "subtitle: expected string, found number 5"},
      {"not an RFC 3339 date", feedItem(R"("isFavorite":true,"createdAt":"yesterday")"),
       DecodeProblem::notDate, "createdAt",
       R"(createdAt: "yesterday" is not an RFC 3339 date-time)"},
      {"a date as a number", feedItem(R"("isFavorite":true,"createdAt":770000000)"),
       DecodeProblem::wrongType, "createdAt",
       "createdAt: expected string (an RFC 3339 date-time), found number 770000000"},
      {"not a UUID",
       [] {
         // Written out in full because `feed` puts in a valid id.
         return reasonFor<FeedItemMock>(
             R"({"id":"not-a-uuid","title":"T","isFavorite":true,"createdAt":"2026-03-01T08:15:00Z"})",
             kIso);
       },
       DecodeProblem::notUUID, "id", R"(id: "not-a-uuid" is not a UUID)"},
      {"not one of the listed values",
       task(R"("title":"b","priority":"Critical","status":"Active")"), DecodeProblem::notListed,
       "items[1].priority",
       R"(items[1].priority: "Critical" is not one of "Low", "Medium", "High", "Urgent")"},
      {"letter case counts", task(R"("title":"b","priority":"High","status":"active")"),
       DecodeProblem::notListed, "items[1].status",
       R"(items[1].status: "active" is not one of "Active", "Completed", "Cancelled")"},
      {"a task's key missing", task(R"("priority":"High","status":"Active")"),
       DecodeProblem::missing, "items[1].title", "items[1].title: missing"},
      {"a null element", digest(R"("sourceCount":1,"keyFindings":["a",null])"), DecodeProblem::null,
       "keyFindings[1]", "keyFindings[1]: null"},
      {"a number with a fraction for an integer", digest(R"("sourceCount":2.5)"),
       DecodeProblem::wrongType, "sourceCount",
       "sourceCount: expected integer (64-bit), found number 2.5"},
      {"an integer beyond the signed range", digest(R"("sourceCount":9223372036854775808)"),
       DecodeProblem::wrongType, "sourceCount",
       "sourceCount: expected integer (64-bit), found number 9223372036854775808"},
      {"an array where a record goes",
       [] { return reasonFor<FeedItemMock>("[" + feed(R"("isFavorite":true)") + "]", kIso); },
       DecodeProblem::wrongType, "", "the top level: expected object, found array"},
      {"a preferences list's element",
       [] {
         // The list is itself the top level, so the path starts with an index and has no key
         // before it.
         return reasonFor<std::vector<PipelineMock>>(
             std::string("[{") + kId + R"(,"name":"a"},{)" + kId + R"(,"name":7}])", {});
       },
       DecodeProblem::wrongType, "[1].name", "[1].name: expected string, found number 7"},
      {"not JSON",
       [] { return reasonFor<FeedItemMock>("{\n  \"id\": 1,\n  \"title\" \"T\"\n}", kIso); },
       DecodeProblem::notJSON, "",
       "not JSON at line 3, column 11 (The JSON document has an improper structure: missing or "
       "superfluous commas, braces, missing keys, etc.)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto why = c.decode();
    // An empty `why` means the text decoded; the checks below dereference it, so the test must
    // stop here.
    ASSERT_TRUE(why) << "decoded";
    EXPECT_EQ(why->problem, c.problem);
    EXPECT_EQ(keyPath(why->path), c.path);
    EXPECT_EQ(describe(*why), c.message);
  }
}

TEST(DecodeReasons, TheFieldsOfAReason) {
  const auto listed = reasonFor<ToDoProjectMock>(
      project(R"("title":"b","priority":"Critical","status":"Active")"), kIso);
  ASSERT_TRUE(listed);
  // A step is either a key, held as a string, or an index, held as a `std::size_t`; the literals
  // spell out both types to match.
  EXPECT_EQ(listed->path,
            (std::vector<PathStep>{std::string("items"), std::size_t{1}, std::string("priority")}));
  // The value is kept without the quotation marks that `describe` puts around it.
  EXPECT_EQ(listed->value, "Critical");
  EXPECT_EQ(listed->allowed, (std::vector<std::string>{"Low", "Medium", "High", "Urgent"}));

  // Both members are wrong here, as "x" is not a date either, but the reason reports `isFavorite`.
  const auto typed = reasonFor<FeedItemMock>(feed(R"("isFavorite":[],"createdAt":"x")"), kIso);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->expected, "boolean");
  EXPECT_EQ(typed->found, "array");

  const auto text = reasonFor<FeedItemMock>("{\"id\": \"a", kIso);
  ASSERT_TRUE(text);
  // The text is nine characters long and ends inside a string, so the position is one past its
  // end: column 10.
  EXPECT_EQ(text->line, 1u);
  EXPECT_EQ(text->column, 10u);
  EXPECT_FALSE(text->detail.empty());
}

TEST(DecodeReasons, ValidRecordsDecodeTheSameWithOrWithoutAReason) {
  // A null is accepted for the optional subtitle, while the table above shows it refused for
  // `isFavorite`. `reasonFor` also checks that both decodes give the same record.
  EXPECT_FALSE(reasonFor<FeedItemMock>(
      feed(R"("isFavorite":true,"createdAt":"2026-03-01T08:15:00Z","subtitle":null)"), kIso));
  EXPECT_FALSE(reasonFor<ToDoProjectMock>(
      project(R"("title":"b","priority":"Low","status":"Completed")"), kIso));
  EXPECT_FALSE(
      reasonFor<std::vector<AgentSessionMock>>(R"([{"id":"7","phase":"running","goal":"g"}])", {}));
}

}  // namespace
}  // namespace orvane::records
