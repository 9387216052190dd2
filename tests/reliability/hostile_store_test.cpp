// The host against a store that a hostile or broken writer left behind: every record directory
// holds the entries of reliability/hostile_files.hpp beside a few valid records, and the
// preferences values and files are broken in every way listed below. Every command answers every
// widget with exit status 0 and one JSON document, the entries hold exactly the valid records,
// no thumbnail is read from outside its folder, and nothing blocks: a FIFO opened for a blocking
// read would hang the host, and this test, for good.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <simdjson.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "reliability/hostile_files.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"
#include "support/tiny_png.hpp"

namespace orvane::testing {
namespace {

namespace fs = std::filesystem;
using simdjson::dom::element;

// Passed to each host run as the current time, so that the answers do not depend on the day the
// test runs.
constexpr const char* kNow = "2026-03-01T09:00:00Z";
// Earlier than kNow but later than the dates of the valid records, so a hostile record that was
// taken would come first and change the expected answer.
constexpr const char* kNewest = "2026-02-28T12:00:00Z";  // the hostile records' date
// 20,971,520 bytes. One preferences case puts two such texts in one suite, 41,943,040 bytes before
// any encoding, which is still below the 64 MiB that the oversize case passes by one byte.
constexpr std::size_t kHugeBytes = 20u << 20;            // tens of megabytes

// Pads n to the last twelve digits: uuid(3) ends in 000000000003. The result has 36 characters, so
// it fits the buffer with its NUL.
std::string uuid(int n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "00000000-0000-4000-8000-%012d", n);
  return buf;
}

// The title goes in unescaped so that callers can plant bad bytes, and extra must bring its own
// leading comma. All items share one id, so the tests tell them apart by title.
std::string feedItem(std::string_view title, std::string_view createdAt, std::string_view extra) {
  return R"({"id":")" + uuid(1) + R"(","title":")" + std::string(title) +
         R"(","isFavorite":false,"createdAt":")" + std::string(createdAt) + "\"" +
         std::string(extra) + "}";
}

// sourceCount is placed without quotes, as number text, so that it can hold values no integer
// parameter could carry, such as 1e400 or -0.
std::string digest(std::string_view headline, std::string_view createdAt,
                   std::string_view sourceCount, std::string_view extra) {
  return R"({"id":")" + uuid(2) + R"(","headline":")" + std::string(headline) +
         R"(","sourceCount":)" + std::string(sourceCount) + R"(,"createdAt":")" +
         std::string(createdAt) + "\"" + std::string(extra) + "}";
}

std::string task(std::string_view title, std::string_view priority, std::string_view status) {
  return R"({"id":")" + uuid(3) + R"(","title":")" + std::string(title) + R"(","priority":")" +
         std::string(priority) + R"(","status":")" + std::string(status) + "\"}";
}

// extra lands after the items array, so a hostile field becomes a key of the project and not of a
// task. Several tasks are passed as one text, joined by commas.
std::string project(const std::string& tasks, std::string_view extra = "") {
  return R"({"items":[)" + tasks + "]" + std::string(extra) + "}";
}

// The id is fixed to "design", the name of the file it is stored in and the configId of the
// matching snapshot; callers vary the name. An empty sections text gives an empty array.
std::string design(std::string_view name, std::string_view sections, std::string_view extra) {
  return R"({"id":"design","name":")" + std::string(name) +
         R"(","family":"systemMedium","sections":[)" + std::string(sections) +
         R"(],"colorScheme":{"background":"1C1C1E","primary":"FFFFFF","secondary":"8E8E93",)"
         R"("accent":"0A84FF","style":"solid"},"refreshCadence":600)" +
         std::string(extra) + "}";
}

// maxItems is raw number text, and the source "list" is the key under which the main store's
// snapshot keeps its data.
std::string bulletSection(std::string_view maxItems) {
  return R"({"id":"s","type":"bulletList","dataSourceId":"list","maxItems":)" +
         std::string(maxItems) + "}";
}

// Here sections is the body of an object, keyed by data source, where a design takes the body of
// an array. Hostile entries put their title in configId.
std::string widgetSnapshot(std::string_view configId, std::string_view sections,
                           std::string_view extra) {
  return R"({"configId":")" + std::string(configId) + R"(","sections":{)" + std::string(sections) +
         R"(},"lastRefreshed":1000)" + std::string(extra) + "}";
}

// Two of the three count as running, "running" and "RUNNING", because the phase is matched without
// regard to case. The first one's goal is the expected top agent name.
std::string sessions(std::string_view firstGoal) {
  return R"([{"id":"1","phase":"running","goal":")" + std::string(firstGoal) +
         R"("},{"id":"2","phase":"completed","goal":"done"},)"
         R"({"id":"3","phase":"RUNNING","goal":"agent-b"}])";
}

// The first has no isFavorite and the second has it false, yet both are expected in the answers,
// in stored order.
std::string pipelines(std::string_view firstName) {
  return R"([{"id":")" + uuid(4) + R"(","name":")" + std::string(firstName) + R"("},{"id":")" +
         uuid(5) + R"(","name":"pipe-b","isFavorite":false}])";
}

// An XML property list whose "agentSessionHistory" holds arrays nested `depth` deep.
std::string deeplyNestedPropertyList(int depth) {
  // Each level takes 7 + 8 bytes, so a depth of 200,000 gives about 3 MB, far below the 64 MiB
  // case: it is the nesting that is tried here, not the size.
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<array>";
    close += "</array>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>agentSessionHistory</key>" +
         open + close + "</dict></plist>\n";
}

// --- running the host ----------------------------------------------------------------------

struct Answer {
  HostRun run;
  // The words joined by spaces, kept to name the command in failure messages.
  std::string command;
};

// The host gets the words as separate arguments; the joined text is never run, so it needs no
// quoting.
Answer ask(const TempStore& store, std::vector<std::string> command) {
  std::string words;
  for (const auto& w : command) words += " " + w;
  return {runHostProgram(hostArguments(store, kNow, command)), words};
}

// The answer's one JSON document, after checking that the command succeeded and printed it.
element json(simdjson::dom::parser& parser, const Answer& a) {
  // These checks are nonfatal because gtest's fatal ones need a function that returns void. A
  // failed run therefore still goes on to the parse, and both failures are reported.
  EXPECT_EQ(a.run.exitStatus, 0) << a.command << "\n" << a.run.err;
  EXPECT_EQ(a.run.err, "") << a.command;
  EXPECT_TRUE(!a.run.out.empty() && a.run.out.back() == '\n') << a.command;
  element root;
  // The element points into the parser's own document, which the next parse overwrites, so callers
  // must finish with one answer before asking for another. It does not point into the Answer,
  // which may be a temporary.
  EXPECT_EQ(parser.parse(a.run.out).get(root), simdjson::SUCCESS)
      << a.command << " printed no valid JSON: " << a.run.out.substr(0, 200);
  return root;
}

std::string text(element e) {
  std::string_view s;
  // A value of another type becomes a marker that no expected value equals, so the comparison
  // fails and shows it. A missing key throws earlier, when the lookup result is converted to an
  // element.
  return e.get_string().get(s) == simdjson::SUCCESS ? std::string(s) : "<not a string>";
}

// The titles of an entry's records, a huge one shown by its size.
std::vector<std::string> fieldOfEach(element array, const char* key) {
  std::vector<std::string> out;
  simdjson::dom::array items;
  if (array.get_array().get(items) != simdjson::SUCCESS) return {"<not an array>"};
  for (element item : items) {
    std::string value = text(item[key]);
    // The marker stands only for the full length, so a title cut short on the way would not match,
    // and a failed comparison does not print 20 MiB.
    if (value.size() == kHugeBytes) value = "<huge>";
    out.push_back(std::move(value));
  }
  return out;
}

// Every "file" an image node of the tree was read from.
void imageFiles(element e, std::set<std::string>& out) {
  // Walks objects and arrays to any depth and stops at other values. The set folds repeats, so a
  // picture used by several nodes counts once.
  if (simdjson::dom::object o; e.get_object().get(o) == simdjson::SUCCESS) {
    for (auto [key, value] : o) {
      if (key == "file") out.insert(text(value));
      imageFiles(value, out);
    }
  } else if (simdjson::dom::array a; e.get_array().get(a) == simdjson::SUCCESS) {
    for (element v : a) imageFiles(v, out);
  }
}

// --- the store -----------------------------------------------------------------------------

// `bigBytes`: the size of the big field of some valid records (tens of megabytes where it counts).
void writeMainStore(TempStore& s, std::size_t bigBytes) {
  const std::string big = hugeText(bigBytes);
  s.makeContainer();
  const fs::path c = s.container();

  // This folder gets no valid item: the expected titles are all in AIFeed, so a summaries folder
  // full of broken entries must not keep the host from reading the feed.
  writeHostileEntries(c / "AIFeedWidgetSummaries", [](std::string_view t, std::string_view x) {
    return feedItem(t, kNewest, x);
  });
  writeHostileEntries(
      c / "AIFeed", [](std::string_view t, std::string_view x) { return feedItem(t, kNewest, x); });
  writeFile(c / "AIFeed" / "plain.json",
            feedItem("feed-plain", "2026-02-20T08:00:00Z", R"(,"thumbnailFileName":"thumb.png")"));
  writeFile(c / "AIFeed" / "climbing.json", feedItem("feed-climbing", "2026-02-15T08:00:00Z",
                                                     R"(,"thumbnailFileName":"../outside.png")"));
  writeFile(c / "AIFeed" / "huge.json",
            feedItem("feed-huge", "2026-02-10T08:00:00Z", R"(,"subtitle":")" + big + "\""));
  fs::create_directories(c / "FeedThumbnails");
  writeFile(c / "FeedThumbnails" / "thumb.png", kTinyPNG);
  // A real picture where "../outside.png" leads from FeedThumbnails. If it were missing, a host
  // that followed the climbing name would find nothing and the test could not tell the difference.
  writeFile(c / "outside.png", kTinyPNG);

  writeHostileEntries(c / "NewsDigest", [](std::string_view t, std::string_view x) {
    return digest(t, kNewest, "7", x);
  });
  // Beyond a double, one above the largest 64-bit signed integer, one below the smallest, and a
  // fraction. Each carries the newest date and its own text as headline, so an accepted one would
  // replace the expected headline and show which it was.
  for (const char* count : {"1e400", "9223372036854775808", "-9223372036854775809", "1.5"}) {
    writeFile(c / "NewsDigest" / ("count-" + std::string(count) + ".json"),
              digest(count, kNewest, count, ""));
  }
  // The newest digest that may be taken, ten days ahead of digest-huge, so its headline wins. The
  // count "-0" must be read as the integer 0.
  writeFile(c / "NewsDigest" / "minus-zero.json",
            digest("digest-minus-zero", "2026-02-20T08:00:00Z", "-0", ""));
  writeFile(c / "NewsDigest" / "huge.json",
            digest("digest-huge", "2026-02-10T08:00:00Z", "3", R"(,"summary":")" + big + "\""));

  writeHostileEntries(c / "ToDo", [](std::string_view t, std::string_view x) {
    return project(task(t, "Urgent", "Active"), x);
  });
  // The completed task must be dropped, and the High task of huge.json must come between the
  // Urgent and Low ones, so the order has to be worked out across files and not within each.
  writeFile(c / "ToDo" / "a.json", project(task("todo-urgent", "Urgent", "Active") + "," +
                                           task("todo-done", "Urgent", "Completed") + "," +
                                           task("todo-low", "Low", "Active")));
  writeFile(c / "ToDo" / "huge.json", project(task(big, "High", "Active")));

  // "-0" is an integer that fits, so this design must be taken, unlike those with out-of-range
  // limits in the last test.
  writeFile(c / "WidgetConfigs" / "design.json", design("valid", bulletSection("-0"), ""));
  writeHostileEntries(c / "WidgetSnapshots", [](std::string_view t, std::string_view x) {
    return widgetSnapshot(t, "", x);
  });
  // The big text sits in a valid snapshot, so its size alone must not get the file refused.
  writeFile(
      c / "WidgetSnapshots" / "design.json",
      widgetSnapshot("design", R"("list":{"listItems":["one"],"quoteText":")" + big + "\"}", ""));

  s.writeSuite(
      {{"agentSessionHistory", sessions("agent-a")}, {"favoritePipelines", pipelines("pipe-a")}});
  // Read only if the suite could not be opened, which it can: a wrong fallback would show these.
  s.writeStandardDefaults({{"agentSessionHistory", sessions("standard")},
                           {"favoritePipelines", pipelines("standard")}});
}

// What the live entry of each widget must hold, given the store above.
void expectLiveEntry(const std::string& kind, element entry, const std::string& command) {
  SCOPED_TRACE(command);
  if (kind == "AgentStatusWidget") {
    EXPECT_EQ(int64_t(entry["runningAgentsCount"]), 2);
    EXPECT_EQ(text(entry["topRunningAgentName"]), "agent-a");
  } else if (kind == "FeedHighlightsWidget") {
    // Newest first: 20, 15 and 10 February. The item with the climbing thumbnail name stays in the
    // list; it only gets no picture.
    EXPECT_THAT(fieldOfEach(entry["items"], "title"),
                ::testing::ElementsAre("feed-plain", "feed-climbing", "feed-huge"));
  } else if (kind == "NewsDigestWidget") {
    EXPECT_EQ(text(entry["headline"]), "digest-minus-zero");
    EXPECT_EQ(int64_t(entry["sourceCount"]), 0);
  } else if (kind == "PipelineTriggerWidget") {
    EXPECT_THAT(fieldOfEach(entry["pipelines"], "name"),
                ::testing::ElementsAre("pipe-a", "pipe-b"));
  } else if (kind == "ToDoFocusWidget") {
    EXPECT_THAT(fieldOfEach(entry["tasks"], "title"),
                ::testing::ElementsAre("todo-urgent", "<huge>", "todo-low"));
  } else {
    // Reached by any kind without a branch above. The config and the snapshot come from separate
    // files, and both must be the ones named "design".
    EXPECT_EQ(text(entry["config"]["id"]), "design");
    EXPECT_EQ(text(entry["config"]["name"]), "valid");
    EXPECT_EQ(text(entry["snapshot"]["configId"]), "design");
  }
}

TEST(HostileStore, EveryCommandAnswersEveryWidgetWithExactlyTheValidRecords) {
  TempStore store;
  writeMainStore(store, kHugeBytes);
  simdjson::dom::parser parser;

  std::vector<std::pair<std::string, std::vector<std::string>>> widgets;
  const Answer list = ask(store, {"list"});
  simdjson::dom::array definitions;
  // Fatal, because the loop below needs the array.
  ASSERT_EQ(json(parser, list).get_array().get(definitions), simdjson::SUCCESS);
  for (element d : definitions) {
    std::vector<std::string> families;
    for (element f : d["supportedFamilies"].get_array()) families.push_back(text(f));
    // The strings are copied here because the definitions vanish from the parser at the next
    // answer.
    widgets.emplace_back(text(d["kind"]), families);
  }
  // Five kinds have a branch in expectLiveEntry and the last falls to its else. A seventh would be
  // checked as the customizable widget, so it must get a branch there before this number changes.
  ASSERT_EQ(widgets.size(), 6u);

  for (const auto& [kind, families] : widgets) {
    // Placeholder content is not compared; the checks inside json() are the test.
    json(parser, ask(store, {"placeholder", kind}));
    // With --preview the answer must hold the same live records as without it.
    for (std::vector<std::string> command :
         {std::vector<std::string>{"snapshot", kind}, {"snapshot", kind, "--preview"}}) {
      const Answer a = ask(store, command);
      expectLiveEntry(kind, json(parser, a), a.command);
    }
    const Answer timeline = ask(store, {"timeline", kind});
    simdjson::dom::array entries;
    ASSERT_EQ(json(parser, timeline)["entries"].get_array().get(entries), simdjson::SUCCESS);
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(entries.size(), 1u);
    expectLiveEntry(kind, entries.at(0), timeline.command);

    for (const auto& family : families) {
      for (const char* entry : {"placeholder", "snapshot", "timeline"}) {
        const Answer a = ask(store, {"view", kind, "--family", family, "--entry", entry});
        std::set<std::string> files;
        imageFiles(json(parser, a), files);
        // A placeholder must show no stored picture, so even the feed widget expects an empty set
        // there. The conversion to std::string compares the text and not the pointers.
        const bool liveFeed = kind == "FeedHighlightsWidget" && std::string(entry) != "placeholder";
        // The one thumbnail that may be read, and is: the climbing name reads nothing.
        EXPECT_EQ(files, liveFeed ? std::set<std::string>{"FeedThumbnails/thumb.png"}
                                  : std::set<std::string>{})
            << a.command;
      }
    }
  }
}

// Drawing lays out every character of a text before its line limit cuts it, which takes minutes
// for the fields of tens of megabytes under the sanitizers: here the big fields are small.
TEST(HostileStore, DrawingAndTappingAnswerEveryWidget) {
  TempStore store;
  writeMainStore(store, 100);
  // Kept outside the store's root, so that drawing adds nothing to the store the host reads.
  const fs::path picture = store.root().parent_path() / "picture.svg";
  const std::pair<const char*, const char*> widgets[] = {
      {"AgentStatusWidget", "systemMedium"}, {"FeedHighlightsWidget", "systemLarge"},
      {"NewsDigestWidget", "systemLarge"},   {"PipelineTriggerWidget", "systemMedium"},
      {"ToDoFocusWidget", "systemMedium"},   {"CustomizableWidget", "systemLarge"}};
  // What a tap opens: the widget's own link, a pipeline's row (the valid pipelines, in stored
  // order, one row every 34 points below the header), or nothing where there is no link.
  struct TapCase {
    const char* kind;
    const char* family;
    const char* at;
    const char* url;  // "" when the tap opens nothing
  };
  // The pipeline taps at 60 and 108 are 48 points apart, more than one row step of 34, so they
  // cannot hit the same row. The tap at 20 falls on the header, which has no link.
  const TapCase taps[] = {
      {"AgentStatusWidget", "systemMedium", "40,60", "orvane://agents"},
      {"FeedHighlightsWidget", "systemLarge", "40,60", "orvane://feed"},
      {"NewsDigestWidget", "systemLarge", "40,60", "orvane://feed?filter=newsDigest"},
      {"PipelineTriggerWidget", "systemMedium", "40,60", "orvane://run-pipeline?name=pipe-a"},
      {"PipelineTriggerWidget", "systemMedium", "40,108", "orvane://run-pipeline?name=pipe-b"},
      {"PipelineTriggerWidget", "systemMedium", "40,20", ""},
      {"ToDoFocusWidget", "systemMedium", "40,60", "orvane://todo"},
      {"CustomizableWidget", "systemLarge", "40,60", ""},
  };
  for (const auto& c : taps) {
    const Answer tap = ask(store, {"tap", c.kind, "--family", c.family, "--at", c.at});
    EXPECT_EQ(tap.run.exitStatus, 0) << tap.command << "\n" << tap.run.err;
    // A tap that opens nothing must print nothing at all, not an empty line, and still exit with
    // 0.
    EXPECT_EQ(tap.run.out, *c.url ? std::string(c.url) + "\n" : "") << tap.command;
  }
  for (const auto& [kind, family] : widgets) {
    const Answer render = ask(store, {"render", kind, "--family", family, "-o", picture.string()});
    EXPECT_EQ(render.run.exitStatus, 0) << render.command << "\n" << render.run.err;
    EXPECT_GT(fs::file_size(picture), 0u) << render.command;
    // All widgets draw to the same path. Without the removal, a render that wrote no file would
    // pass on the picture of the widget before it.
    fs::remove(picture);
  }
}

// --- preferences ---------------------------------------------------------------------------

struct PreferencesCase {
  const char* what;
  // Runs after the container and the standard defaults are in place, and puts the suite there.
  std::function<void(TempStore&)> write;
  int64_t runningAgents;  // with the valid values: 2 and 2
  std::size_t pipelineCount;
};

// Both keys holding their lists as data, each with `text` written raw into its first string of
// text (a goal, a name) and then changed by `spoil`.
std::function<void(TempStore&)> bothKeys(
    std::string text, std::function<std::string(const std::string&)> spoil =
                          [](const std::string& list) { return list; }) {
  // Captured by copy, because the function runs in the test's loop, after these arguments are
  // gone.
  return [text, spoil](TempStore& s) {
    s.writeSuite({{"agentSessionHistory", spoil(sessions(text))},
                  {"favoritePipelines", spoil(pipelines(text))}});
  };
}

// The suite file replaced by what `make` puts at its path.
std::function<void(TempStore&)> suiteFile(std::function<void(const fs::path&)> make) {
  return [make](TempStore& s) {
    // The group's own preferences file inside the container. The folder is made here because
    // writeSuite does not run in these cases.
    const fs::path suite = s.container() / "Library" / "Preferences" / (s.group().id + ".plist");
    fs::create_directories(suite.parent_path());
    make(suite);
  };
}

TEST(HostileStore, BrokenPreferencesHoldNoRecordsAndNeverStopTheHost) {
  const std::string valid = propertyList(
      {{"agentSessionHistory", sessions("agent-a")}, {"favoritePipelines", pipelines("pipe-a")}});
  // Broken values expect 0 and 0. The nested case drops the list's first bracket with substr(1)
  // and puts "[", the deep arrays and a comma before the rest, so the list is whole but for that
  // one element.
  const PreferencesCase cases[] = {
      {"valid values", bothKeys("valid"), 2, 2},
      {"JSON cut short",
       bothKeys("a", [](const std::string& l) { return l.substr(0, l.size() / 2); }), 0, 0},
      {"invalid UTF-8", bothKeys("bad \xC3\x28 and \xFF bytes"), 0, 0},
      {"a byte-order mark", bothKeys("a", [](const std::string& l) { return "\xEF\xBB\xBF" + l; }),
       0, 0},
      {"a NUL in a string", bothKeys(std::string("a\0b", 3)), 0, 0},
      {"a NUL after the list",
       bothKeys("a", [](const std::string& l) { return l + std::string(1, '\0'); }), 0, 0},
      {"an element nested 100,000 deep",
       bothKeys(
           "a",
           [](const std::string& l) { return "[" + nestedArrays(100000) + "," + l.substr(1); }),
       0, 0},
      {"a string value, not data",
       [](TempStore& s) {
         // The same JSON text as a property-list string. It would parse, but a value of the wrong
         // type must count as no value.
         s.writeSuite({{"agentSessionHistory", PlistString{sessions("a")}},
                       {"favoritePipelines", PlistString{pipelines("a")}}});
       },
       0, 0},
      {"a goal and a name of tens of megabytes", bothKeys(hugeText(kHugeBytes)), 2, 2},
      {"the suite cut short",
       suiteFile([&](const fs::path& p) { writeFile(p, valid.substr(0, valid.size() / 2)); }), 0,
       0},
      {"the suite nested 200,000 deep",
       suiteFile([](const fs::path& p) { writeFile(p, deeplyNestedPropertyList(200000)); }), 0, 0},
      {"the suite over the size limit", suiteFile([&](const fs::path& p) {
         // The valid list comes first and a hole fills the rest, up to 67,108,865 bytes.
         writeFile(p, valid);
         fs::resize_file(p, (64u << 20) + 1);
       }),
       0, 0},
      {"the suite a directory", suiteFile([](const fs::path& p) { fs::create_directory(p); }), 0,
       0},
      {"the suite a FIFO",
       suiteFile([](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }), 0, 0},
      {"the suite a symbolic-link loop",
       suiteFile([](const fs::path& p) { fs::create_symlink(p.filename(), p); }), 0, 0},
  };
  simdjson::dom::parser parser;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store for each case, so that no suite, FIFO or link is left over from the one before.
    TempStore store;
    store.makeContainer();
    // Whole lists that would count 2 and 2. Where a broken suite expects 0 and 0, this shows that
    // the host did not turn to the standard defaults instead.
    store.writeStandardDefaults({{"agentSessionHistory", sessions("standard")},
                                 {"favoritePipelines", pipelines("standard")}});
    c.write(store);
    const element agents = json(parser, ask(store, {"snapshot", "AgentStatusWidget"}));
    EXPECT_EQ(int64_t(agents["runningAgentsCount"]), c.runningAgents);
    // Parsing this answer ends the life of agents, so its count is checked before.
    const element pipes = json(parser, ask(store, {"snapshot", "PipelineTriggerWidget"}));
    EXPECT_EQ(simdjson::dom::array(pipes["pipelines"]).size(), c.pipelineCount);
    for (const char* kind : {"AgentStatusWidget", "PipelineTriggerWidget"}) {
      json(parser, ask(store, {"view", kind, "--family", "systemMedium"}));
    }
  }
}

// --- the customizable widget's two files ---------------------------------------------------

// Every hostile entry, one at a time, put at `name` in `folder` of a store that otherwise holds a
// valid design and snapshot. The links are made anew there, so that they still loop.
void forEachHostileEntryAs(const fs::path& folder, const std::string& name,
                           const RecordText& record,
                           const std::function<void(const std::string&, TempStore&)>& check) {
  // Must outlive the loop, which moves the entries out of it one by one.
  TempStore scratch;
  scratch.makeContainer();
  const fs::path hostile = scratch.container() / "hostile";
  writeHostileEntries(hostile, record);
  std::set<std::string> files;
  // The names are gathered before anything is moved, since the loop takes entries out of the
  // directory being listed. The set also gives a fixed order.
  for (const auto& e : fs::directory_iterator(hostile)) files.insert(e.path().filename().string());
  for (const auto& file : files) {
    if (file == "hostile-loop-b.json") continue;  // goes with hostile-loop-a.json
    TempStore store;
    store.makeContainer();
    store.write("WidgetConfigs/design.json", design("valid", "", ""));
    store.write("WidgetSnapshots/design.json", widgetSnapshot("design", "", ""));
    const fs::path target = store.container() / folder;
    // The valid file has to go first: a link cannot be made over an existing name, and a directory
    // cannot be renamed onto a file.
    fs::remove(target / name);
    if (file == "hostile-self.json") {
      // A moved link would still point to "hostile-self.json", which does not exist here, and
      // would dangle instead of looping.
      fs::create_symlink(name, target / name);
    } else if (file == "hostile-loop-a.json") {
      fs::create_symlink("other.json", target / name);
      fs::create_symlink(name, target / "other.json");
    } else {
      // Renaming does not open the entry, so it works for the FIFO and the directory and keeps the
      // hole of the oversize file. Both stores must be on one file system.
      fs::rename(hostile / file, target / name);
    }
    check(file, store);
  }
}

TEST(HostileStore, AHostileDesignOrSnapshotFileIsNeverTaken) {
  simdjson::dom::parser parser;
  // Each call overwrites the entry of the call before, as they share one parser.
  const auto entryOf = [&](TempStore& s) {
    return json(parser, ask(s, {"snapshot", "CustomizableWidget"}));
  };
  forEachHostileEntryAs(
      "WidgetConfigs", "design.json",
      [](std::string_view t, std::string_view x) { return design(t, "", x); },
      [&](const std::string& file, TempStore& s) {
        SCOPED_TRACE(file);
        const element entry = entryOf(s);
        EXPECT_NE(entry["config"].error(), simdjson::SUCCESS);
        // The snapshot file is valid here, but without its design it must not appear in the entry
        // either.
        EXPECT_NE(entry["snapshot"].error(), simdjson::SUCCESS);
        // The view must still be one valid document when there is no design to draw.
        json(parser, ask(s, {"view", "CustomizableWidget", "--family", "systemLarge"}));
      });
  forEachHostileEntryAs(
      "WidgetSnapshots", "design.json",
      [](std::string_view t, std::string_view x) { return widgetSnapshot(t, "", x); },
      [&](const std::string& file, TempStore& s) {
        SCOPED_TRACE(file);
        const element entry = entryOf(s);
        // A refused snapshot must not take the valid design down with it.
        EXPECT_EQ(text(entry["config"]["id"]), "design");
        EXPECT_NE(entry["snapshot"].error(), simdjson::SUCCESS);
      });
  // A limit that does not fit must refuse the whole design, not only the section that holds it.
  for (const char* maxItems : {"1e400", "9223372036854775808", "-9223372036854775809"}) {
    SCOPED_TRACE(maxItems);
    TempStore s;
    s.makeContainer();
    s.write("WidgetConfigs/design.json", design("valid", bulletSection(maxItems), ""));
    EXPECT_NE(entryOf(s)["config"].error(), simdjson::SUCCESS);
  }
}

}  // namespace
}  // namespace orvane::testing
