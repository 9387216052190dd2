// The `view` command end to end: a store, a fixed clock, and the printed tree.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <functional>
#include <string>
#include <vector>

#include "support/run_host.hpp"
#include "support/temp_store.hpp"

namespace orvane::host {
namespace {

using orvane::testing::runHostProgram;
using orvane::testing::TempStore;
using simdjson::dom::element;

// A two-pixel GIF (red, blue), small enough to spell out.
const std::string kTinyGIF(
    "GIF89a\x02\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff"
    "\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00\x3b",
    35);

// Throws if the value is missing or is not a string, which ends the test. Optional fields are
// therefore tested with error() before they are read with it.
std::string str(element e) {
  return std::string(std::string_view(e.get_string()));
}

// Every node of a printed tree in depth-first order, following "children" only.
void walk(element node, const std::function<void(element)>& visit) {
  // The node itself comes before its children, so matches are collected in the order they are
  // printed.
  visit(node);
  simdjson::dom::array children;
  // A leaf has no "children"; the error code ends the descent there without an exception.
  if (node["children"].get_array().get(children) == simdjson::SUCCESS) {
    for (element child : children) walk(child, visit);
  }
}
std::vector<element> nodesWhere(element root, const std::function<bool(element)>& match) {
  std::vector<element> out;
  // The elements collected are handles into the parser's document, not copies, and go stale with
  // the next parse.
  walk(root, [&](element n) {
    if (match(n)) out.push_back(n);
  });
  return out;
}
// Reads "type" from every node it passes, so a printed node without one fails the test.
std::vector<element> ofType(element root, std::string_view type) {
  return nodesWhere(root, [&](element n) { return str(n["type"]) == type; });
}
std::vector<element> textsShowing(element root, std::string_view text) {
  // The type is tested first because other nodes need not have a "text" field.
  return nodesWhere(root,
                    [&](element n) { return str(n["type"]) == "Text" && str(n["text"]) == text; });
}
// Names in printed order, which the tests compare as a sequence. A node without modifiers gives an
// empty list.
std::vector<std::string> modifierNames(element node) {
  std::vector<std::string> out;
  simdjson::dom::array modifiers;
  if (node["modifiers"].get_array().get(modifiers) == simdjson::SUCCESS) {
    for (element m : modifiers) out.push_back(str(m["name"]));
  }
  return out;
}

// Gives each test a store with an empty app group container, and one way to print and parse a
// view.
class ViewCommand : public ::testing::Test {
 protected:
  ViewCommand() { store_.makeContainer(); }

  // Runs `view KIND --family F ...` against the store at 2026-03-01T08:15:00Z and parses what it
  // printed; the run must succeed.
  element view(const std::string& kind, const std::string& family,
               std::vector<std::string> extra = {}) {
    std::vector<std::string> command = {"view", kind, "--family", family};
    command.insert(command.end(), extra.begin(), extra.end());
    const auto run = runHostProgram(hostArguments(store_, "2026-03-01T08:15:00Z", command));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // A successful run must also be silent on standard error, so a stray warning fails the test.
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_TRUE(!run.out.empty() && run.out.back() == '\n');
    out_ = run.out;
    element root;
    // Parsing again with the same parser invalidates the tree of the previous call. A test that
    // views two families finishes with the first tree before asking for the second.
    EXPECT_EQ(parser_.parse(out_).get(root), simdjson::SUCCESS) << out_;
    return root;
  }

  TempStore store_;
  simdjson::dom::parser parser_;
  std::string out_;
};

struct KindFamily {
  const char* kind;
  const char* family;
};

TEST_F(ViewCommand, EveryWidgetAndFamilyIsWrappedInTheContainerBackground) {
  for (const KindFamily c : {KindFamily{"AgentStatusWidget", "systemSmall"},
                             KindFamily{"AgentStatusWidget", "systemMedium"},
                             KindFamily{"FeedHighlightsWidget", "systemMedium"},
                             KindFamily{"FeedHighlightsWidget", "systemLarge"},
                             KindFamily{"NewsDigestWidget", "systemMedium"},
                             KindFamily{"NewsDigestWidget", "systemLarge"},
                             KindFamily{"PipelineTriggerWidget", "systemSmall"},
                             KindFamily{"PipelineTriggerWidget", "systemMedium"},
                             KindFamily{"ToDoFocusWidget", "systemSmall"},
                             KindFamily{"ToDoFocusWidget", "systemMedium"}}) {
    // Ten pairs times three entries make 30 runs. The store stays empty, so snapshot and timeline
    // cover the empty states and placeholder covers sample content.
    for (const char* entry : {"placeholder", "snapshot", "timeline"}) {
      SCOPED_TRACE(std::string(c.kind) + " " + c.family + " " + entry);
      const element root = view(c.kind, c.family, {"--entry", entry});
      EXPECT_EQ(str(root["type"]), "VStack");
      const auto names = modifierNames(root);
      // Stops here on an empty list, since back() and size() - 1 below need at least one name.
      ASSERT_FALSE(names.empty());
      // The background must be the last modifier in the list, after frames and links.
      EXPECT_EQ(names.back(), "containerBackground");
      EXPECT_EQ(simdjson::to_string(root["modifiers"].at(names.size() - 1)),
                R"({"name":"containerBackground","color":{"red":0.11,"green":0.11,"blue":0.11,)"
                R"("opacity":1},"placement":"widget"})");
    }
  }
}

TEST_F(ViewCommand, AgentsFromTheSuite) {
  // Two running agents whose phases differ in case: both are counted, and the first one's goal is
  // the one shown.
  store_.writeSuite({{"agentSessionHistory",
                      std::string(R"([{"id":"a","phase":"Running","goal":"Index the wiki"},)"
                                  R"({"id":"b","phase":"running","goal":"Second"}])")}});
  const element root = view("AgentStatusWidget", "systemMedium");
  const auto count = textsShowing(root, "2");
  ASSERT_EQ(count.size(), 1u);
  // The key is the format before its argument is filled in, "%lld", while the text is the finished
  // "2".
  EXPECT_EQ(str(count[0]["key"]), "%lld");
  EXPECT_EQ(modifierNames(count[0]),
            (std::vector<std::string>{"font", "foregroundStyle", "contentTransition"}));
  EXPECT_EQ(textsShowing(root, "agents running").size(), 1u);
  EXPECT_EQ(textsShowing(root, "Index the wiki").size(), 1u);
  EXPECT_TRUE(textsShowing(root, "Second").empty());
  // The widget's link is the second modifier of the root, at index 1.
  EXPECT_EQ(str(root["modifiers"].at(1)["url"]), "orvane://agents");
}

TEST_F(ViewCommand, FeedRowsReadThumbnailsAndAgeByTheFixedClock) {
  // The image bytes contain zeros, so kTinyGIF is built with an explicit length; without it the
  // string would end at the first zero.
  store_.write("FeedThumbnails/pic.gif", kTinyGIF);
  // Created at 06:15 against a clock of 08:15, so its age reads "2h".
  store_.write("AIFeed/a.json",
               R"({"id":"11111111-2222-4333-8444-555555555555","title":"With picture",)"
               R"("isFavorite":false,"createdAt":"2026-03-01T06:15:00Z",)"
               R"("thumbnailFileName":"pic.gif","contentIcon":"star"})");
  // Created 30 seconds before the clock, which reads "now". The thumbnail name climbs out of the
  // thumbnails folder and must not be used as a picture.
  store_.write("AIFeed/b.json",
               R"({"id":"aaaaaaaa-2222-4333-8444-555555555555","title":"Escaping",)"
               R"("isFavorite":true,"createdAt":"2026-03-01T08:14:30Z",)"
               R"("thumbnailFileName":"../a.json","contentIcon":"star"})");
  const element root = view("FeedHighlightsWidget", "systemLarge");
  // Icons are Image nodes too; the "file" field separates pictures read from the store.
  const auto images = nodesWhere(root, [](element n) {
    return str(n["type"]) == "Image" && n["file"].error() == simdjson::SUCCESS;
  });
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(str(images[0]["file"]), "FeedThumbnails/pic.gif");
  // Width 2 and height 1 come from the file's own header, so the picture was really opened.
  EXPECT_EQ(int64_t(images[0]["pixelWidth"]), 2);
  EXPECT_EQ(int64_t(images[0]["pixelHeight"]), 1);
  EXPECT_EQ(modifierNames(images[0]),
            (std::vector<std::string>{"resizable", "aspectRatio", "frame", "clipShape"}));
  EXPECT_EQ(textsShowing(root, "2h").size(), 1u);
  EXPECT_EQ(textsShowing(root, "now").size(), 1u);
  // Both items name the star icon, yet one star is expected: the item with a usable picture shows
  // that instead.
  EXPECT_EQ(nodesWhere(root,
                       [](element n) {
                         return str(n["type"]) == "Image" &&
                                n["systemName"].error() == simdjson::SUCCESS &&
                                str(n["systemName"]) == "star";
                       })
                .size(),
            1u)
      << "the climbing name falls back to the icon";
  const auto forEach = ofType(root, "ForEach");
  ASSERT_EQ(forEach.size(), 1u);
  simdjson::dom::array listed = forEach[0]["children"].get_array();
  ASSERT_EQ(listed.size(), 3u) << "row, divider, row";
  // The ids are stored in lower case and printed in upper case. The item from 08:14:30 precedes
  // the one from 06:15 although its file name sorts second.
  EXPECT_EQ(str(listed.at(0)["id"]), "AAAAAAAA-2222-4333-8444-555555555555") << "newest first";
  EXPECT_EQ(str(listed.at(1)["type"]), "Divider");
  // A divider carries the id of the row above it.
  EXPECT_EQ(str(listed.at(1)["id"]), "AAAAAAAA-2222-4333-8444-555555555555");
}

TEST_F(ViewCommand, PipelineLinksCarryTheEncodedName) {
  store_.writeSuite({{"favoritePipelines",
                      std::string(R"([{"id":"11111111-2222-4333-8444-555555555555",)"
                                  R"("name":"Daily Summarizer","description":"Summaries"}])")}});
  const element small = view("PipelineTriggerWidget", "systemSmall");
  const auto links = ofType(small, "Link");
  ASSERT_EQ(links.size(), 1u);
  // The space in the name becomes %20, as a URL query cannot hold it as it is.
  EXPECT_EQ(str(links[0]["destination"]), "orvane://run-pipeline?name=Daily%20Summarizer");
  EXPECT_EQ(textsShowing(small, "Summaries").size(), 1u);
  // The full list is compared, so a link modifier added to the root would fail here.
  EXPECT_EQ(modifierNames(small), (std::vector<std::string>{"frame", "containerBackground"}))
      << "no widget-wide link";
}

TEST_F(ViewCommand, EmptyStoreShowsEmptyStates) {
  // Each count is finished before the next view call, so reusing the parser does no harm.
  EXPECT_EQ(textsShowing(view("FeedHighlightsWidget", "systemMedium"), "No recent updates").size(),
            1u);
  EXPECT_EQ(textsShowing(view("NewsDigestWidget", "systemLarge"), "No digests yet").size(), 1u);
  EXPECT_EQ(textsShowing(view("PipelineTriggerWidget", "systemMedium"), "No favorites yet").size(),
            1u);
  EXPECT_EQ(textsShowing(view("ToDoFocusWidget", "systemSmall"), "All caught up!").size(), 1u);
  EXPECT_EQ(textsShowing(view("AgentStatusWidget", "systemSmall"), "No active agents").size(), 1u);
}

TEST_F(ViewCommand, PlaceholderDigestCountsItsSources) {
  const element root = view("NewsDigestWidget", "systemLarge", {"--entry", "placeholder"});
  const auto badge = textsShowing(root, "5 sources");
  ASSERT_EQ(badge.size(), 1u);
  // The plural is an argument of its own: 5 fills %lld and "s" fills %@.
  EXPECT_EQ(str(badge[0]["key"]), "%lld source%@");
  EXPECT_EQ(ofType(root, "ForEach").at(0)["children"].get_array().size(), 3u);
  // The findings are identified by position counted from 0, so the third has id 2.
  EXPECT_EQ(int64_t(ofType(root, "ForEach").at(0)["children"].at(2)["id"]), 2);
}

TEST_F(ViewCommand, TasksFromTheProjects) {
  // The urgent task is stored second, so showing it in the small widget takes sorting by priority
  // and not file order.
  store_.write("ToDo/p.json",
               R"({"items":[{"id":"11111111-2222-4333-8444-555555555555","title":"Low one",)"
               R"("priority":"Low","status":"Active"},)"
               R"({"id":"22222222-2222-4333-8444-555555555555","title":"Fix the leak",)"
               R"("priority":"Urgent","status":"Active"}]})");
  const element small = view("ToDoFocusWidget", "systemSmall");
  EXPECT_EQ(textsShowing(small, "Fix the leak").size(), 1u);
  // The small widget shortens the priority "Urgent" to "URG".
  EXPECT_EQ(textsShowing(small, "URG").size(), 1u);
  EXPECT_TRUE(textsShowing(small, "Low one").empty());
  // From here on the small tree is stale, as this call parses into the same parser.
  const element medium = view("ToDoFocusWidget", "systemMedium");
  EXPECT_EQ(ofType(medium, "ForEach").at(0)["children"].get_array().size(), 2u);
}

// A wrong command line and the word its message must repeat or name.
struct UsageCase {
  std::vector<std::string> args;
  const char* mentions;
};

// No store is passed: these mistakes are reported from the arguments alone.
TEST(ViewCommandUsage, MistakesExitWithStatusTwoAndPrintNothing) {
  for (const UsageCase& c :
       {UsageCase{{"view", "AgentStatusWidget", "--family", "systemLarge"}, "systemLarge"},
        UsageCase{{"view", "NoSuchWidget", "--family", "systemSmall"}, "NoSuchWidget"},
        UsageCase{{"view", "AgentStatusWidget"}, "--family"},
        UsageCase{{"view", "AgentStatusWidget", "--family", "systemSmall", "--entry", "later"},
                  "later"}}) {
    const auto run = runHostProgram(c.args);
    EXPECT_EQ(run.exitStatus, 2) << c.mentions;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    // The first newline is also the last character, so the message is a single, finished line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
}

}  // namespace
}  // namespace orvane::host
