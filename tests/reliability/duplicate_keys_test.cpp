// A writer that repeats a key: in every kind of object the store holds, the key's first
// occurrence counts and the later ones are ignored unread, even when they would not decode.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "customizable/widget_config.hpp"
#include "customizable/widget_entry.hpp"
#include "customizable/widget_snapshot.hpp"
#include "records/records.hpp"

namespace orvane::records {
namespace {

using customizable::CustomizableWidgetConfig;
using customizable::CustomizableWidgetSnapshot;

constexpr CodingOptions kIso{DateStrategy::iso8601};
const CodingOptions kFileDates{customizable::kWidgetFileDates};
constexpr const char* kId = R"("id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11")";

// Reads one value out of a document, or none when the document is not a record.
using Read = std::function<std::optional<std::string>(const std::string&)>;

// A feed item, as one file of a record directory holds it, with `members` in the middle.
std::string feedItem(const std::string& members) {
  return std::string("{") + kId + "," + members +
         R"(,"isFavorite":true,"createdAt":"2026-03-01T08:15:00Z"})";
}
std::optional<std::string> feedTitle(const std::string& text) {
  auto item = decodeJSON<FeedItemMock>(text, kIso);
  return item ? std::optional(item->title) : std::nullopt;
}

// A project whose one task has `members` after its id and title.
std::string project(const std::string& members) {
  return std::string(R"({"items":[{)") + kId + R"(,"title":"t",)" + members + "}]}";
}
std::optional<std::string> taskPriority(const std::string& text) {
  auto p = decodeJSON<ToDoProjectMock>(text, kIso);
  return p ? std::optional(std::string(enumText(p->items.at(0).priority))) : std::nullopt;
}

// A preferences list of one pipeline, read element by element as the providers read it.
std::string pipelines(const std::string& members) {
  return std::string("[{") + kId + "," + members + "}]";
}
std::optional<std::string> pipelineName(const std::string& text) {
  JsonArrayReader reader;
  std::optional<PipelineMock> pipeline;
  const bool ok = reader.forEachElement(text, [&](JsonValue element) {
    pipeline = decodeValue<PipelineMock>(element, {});
    return pipeline.has_value();
  });
  return ok && pipeline ? std::optional(pipeline->name) : std::nullopt;
}

// A design with `sections` and `scheme` (the colour scheme's members) and `members` at the end.
std::string design(const std::string& members, const std::string& sections = "",
                   const std::string& scheme = R"("accent":"0A84FF")") {
  return R"({"id":"d",)" + members + R"(,"family":"systemMedium","sections":[)" + sections +
         R"(],"colorScheme":{"background":"1C1C1E","primary":"FFFFFF","secondary":"8E8E93",)" +
         scheme + R"(,"style":"solid"},"refreshCadence":600})";
}
std::optional<CustomizableWidgetConfig> config(const std::string& text) {
  return decodeJSON<CustomizableWidgetConfig>(text, kFileDates);
}

// A snapshot whose `sections` object has `members`, and `extra` members at the end.
std::string snapshot(const std::string& members, const std::string& extra = "") {
  return R"({"configId":"d","sections":{)" + members + R"(},"lastRefreshed":1000)" + extra + "}";
}
std::optional<std::string> snapshotSection(const std::string& text, const std::string& source) {
  auto s = decodeJSON<CustomizableWidgetSnapshot>(text, kFileDates);
  if (!s) return std::nullopt;
  const auto found = s->sections.find(source);
  if (found == s->sections.end()) return "<no " + source + ">";
  return found->second.quoteText.value_or("<no quote>");
}

struct DuplicateCase {
  const char* object;
  std::string text;
  Read read;
  std::optional<std::string> wins;  // none: the document is not a record
};

TEST(DuplicateKeys, TheFirstOccurrenceWinsInEveryKindOfObject) {
  const auto quoteOf = [](const std::string& source) {
    return [source](const std::string& t) { return snapshotSection(t, source); };
  };
  const DuplicateCase cases[] = {
      {"a record's field", feedItem(R"("title":"first","title":"second")"), feedTitle, "first"},
      {"a record's field, the later one mistyped", feedItem(R"("title":"first","title":5)"),
       feedTitle, "first"},
      {"a record's field, the first one mistyped", feedItem(R"("title":5,"title":"second")"),
       feedTitle, std::nullopt},
      {"a record's field, the first one null", feedItem(R"("title":null,"title":"second")"),
       feedTitle, std::nullopt},
      {"a task inside a project",
       project(R"("priority":"High","priority":"Low","status":"Active")"), taskPriority, "High"},
      {"a task, the later one not a listed value",
       project(R"("priority":"High","status":"Active","priority":"Critical")"), taskPriority,
       "High"},
      {"a pipeline of a preferences list", pipelines(R"("name":"first","name":"second")"),
       pipelineName, "first"},
      {"a design", design(R"("name":"first","name":"second")"),
       [](const std::string& t) {
         auto c = config(t);
         return c ? std::optional(c->name) : std::nullopt;
       },
       "first"},
      {"a design's colour scheme", design(R"("name":"n")", "", R"("accent":"111111","accent":7)"),
       [](const std::string& t) {
         auto c = config(t);
         return c ? std::optional(c->colorScheme.accent) : std::nullopt;
       },
       "111111"},
      {"a design's section",
       design(R"("name":"n")", R"({"id":"s","type":"quote","type":"metric","dataSourceId":"q"})"),
       [](const std::string& t) {
         auto c = config(t);
         return c ? std::optional(c->sections.at(0).type) : std::nullopt;
       },
       "quote"},
      {"a snapshot's sections", snapshot(R"("q":{"quoteText":"first"},"q":{"quoteText":"second"})"),
       quoteOf("q"), "first"},
      {"a snapshot's sections, the later one not an object",
       snapshot(R"("q":{"quoteText":"first"},"other":{},"q":5)"), quoteOf("q"), "first"},
      {"a snapshot's sections, the first one null",
       snapshot(R"("q":null,"q":{"quoteText":"second"})"), quoteOf("q"), std::nullopt},
      {"a snapshot's section values", snapshot(R"("q":{"quoteText":"first","quoteText":[1]})"),
       quoteOf("q"), "first"},
      {"a snapshot's whole sections object",
       snapshot(R"("q":{"quoteText":"first"})", R"(,"sections":{"r":{"quoteText":"second"}})"),
       quoteOf("q"), "first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.object) + ": " + c.text);
    EXPECT_EQ(c.read(c.text), c.wins);
  }
}

}  // namespace
}  // namespace orvane::records
