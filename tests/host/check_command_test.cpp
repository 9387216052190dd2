// `check`: where the store is and, for every file and value the widgets read, whether it is used
// or skipped and why, as the widgets' own decoder says; exit 0 when all is valid, 1 when anything
// is skipped or there is no container, 2 for a mistake in the words.
#include <gtest/gtest.h>
#include <simdjson.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "store/files.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"
#include "support/tiny_png.hpp"

namespace orvane::host {
namespace {

using orvane::testing::HostRun;
using orvane::testing::runHostProgram;
using orvane::testing::TempStore;
using simdjson::dom::element;
namespace fs = std::filesystem;

// Builds small stores on disk, runs the host program's `check` on them and compares the report,
// the exit status and the text with tables of expected results. The string helpers make records
// that are valid except for what a case changes, so a verdict can be traced to one cause. Most
// tests go through `check`, which asks for JSON unless told otherwise, and read the answer with
// `fileIn`, `pathOf` and `str`. A store must be completely written before the program runs, since
// each run reports what it finds at that moment.
constexpr const char* kId = R"("id":"3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11")";

// The extra members go in just before the closing brace, so they must bring their own leading
// comma, as in `,"contentColor":7`. With no argument the result is a complete, valid feed record.
std::string feedItem(const std::string& members = "") {
  return std::string("{") + kId +
         R"(,"title":"T","isFavorite":true,"createdAt":"2026-03-01T08:15:00Z")" + members + "}";
}
// Here the comma before the extra members is already in place, unlike in `feedItem`. Members must
// therefore be given, and without a leading comma; an empty string would leave a trailing comma,
// which is not JSON.
std::string digest(const std::string& members) {
  return std::string("{") + kId + R"(,"headline":"H","createdAt":"2026-03-01T08:15:00Z",)" +
         members + "}";
}
// Wraps one task in an `items` list and gives it the shared id, which is why reasons about it have
// paths such as `items[0].priority`.
std::string project(const std::string& task) {
  return std::string(R"({"items":[{)") + kId + "," + task + "}]}";
}
// The id is put in as it stands, so a caller can give one that does not match the file name.
// Sections are the inside of a JSON list: none gives an empty list, and several would need commas
// between them.
std::string design(const std::string& id, const std::string& sections = "") {
  return R"({"id":")" + id + R"(","name":"n","family":"systemMedium","sections":[)" + sections +
         R"(],"colorScheme":{"background":"1C1C1E","primary":"FFFFFF","secondary":"8E8E93",)"
         R"("accent":"0A84FF","style":"solid"},"refreshCadence":600})";
}
// Takes the inside of the `sections` object. The `configId` stays "d" whatever the test, so the
// values are tied to a design by the name of the file they are written to.
std::string snapshot(const std::string& sections) {
  return R"({"configId":"d","sections":{)" + sections + R"(},"lastRefreshed":1000})";
}
// The first record is valid and the caller completes the second, so a fault appears at `[1]` and
// shows that elements after the first are checked too. Both records have the same id, and a valid
// list still counts as 2 records.
std::string pipelines(const std::string& second) {
  return std::string("[{") + kId + R"(,"name":"a"},{)" + kId + "," + second + "}]";
}

// Leaving out the second argument asks for the JSON report; passing `{}` gives the text for people
// instead. The time is fixed so that results do not depend on the day the tests run.
HostRun check(const TempStore& s, std::vector<std::string> extra = {"--json"}) {
  std::vector<std::string> command{"check"};
  command.insert(command.end(), extra.begin(), extra.end());
  return runHostProgram(hostArguments(s, "2026-03-01T08:15:00Z", command));
}

// `check --json` of a store that `write` fills, made with its container.
struct Checked {
  TempStore store;
  HostRun run;
  // The parser owns the memory that `report` points into, so it has to live as long as the report
  // is read. Parsing something else with it would invalidate every element already taken from it.
  simdjson::dom::parser parser;
  element report;
  // The container is made before `write` is called, so a case that wants none has to remove it
  // again. The parse check is a non-fatal EXPECT because gtest's ASSERT macros return from the
  // function and cannot be used in a constructor.
  explicit Checked(const std::function<void(TempStore&)>& write) {
    store.makeContainer();
    write(store);
    run = check(store);
    EXPECT_EQ(parser.parse(run.out).get(report), simdjson::SUCCESS) << run.out;
  }
};

// A failed lookup arrives here as an error inside the result, also from a chain such as
// `d["reason"]["message"]` where the first key is absent. It becomes a marker text, so a
// comparison fails with a readable message instead of an exception.
std::string str(simdjson::simdjson_result<element> e) {
  std::string_view s;
  return e.get_string().get(s) == simdjson::SUCCESS ? std::string(s) : "<not a string>";
}
// Elements taken from a range loop are plain values, not results; wrapping one lets both kinds
// share the same handling of values that are not strings.
std::string str(element e) {
  return str(simdjson::simdjson_result<element>(std::move(e)));
}

// The report's entry for one file of a folder.
element fileIn(element report, std::string_view folder, std::string_view file) {
  for (element f : report["folders"].get_array()) {
    if (str(f["folder"]) != folder) continue;
    for (element entry : f["files"].get_array()) {
      if (str(entry["file"]) == file) return entry;
    }
  }
  ADD_FAILURE() << folder << "/" << file << " is not in the report";
  return report;
}

// The key path of a reason, written the way messages write it.
std::string pathOf(element reason) {
  std::string out;
  simdjson::dom::array steps;
  // No path at all and an empty path are different answers. A file that could not be read or
  // parsed has none, while a wrong type at the top level has an empty list, which comes out as "".
  if (reason["path"].get_array().get(steps) != simdjson::SUCCESS) return "<none>";
  for (element step : steps) {
    int64_t index;
    // Numbers are list positions and everything else is a key. The steps "items", 0, "priority"
    // become `items[0].priority`, and 1, "name" become `[1].name`: a dot comes before a key unless
    // it is the first step.
    if (step.get_int64().get(index) == simdjson::SUCCESS) {
      out += "[" + std::to_string(index) + "]";
    } else {
      out += (out.empty() ? "" : ".") + str(step);
    }
  }
  return out;
}

// One row of the file table. The problem, path and message are compared for skipped files alone; a
// used file must have no reason whatever these fields say.
struct FileCase {
  const char* folder;
  const char* file;
  std::function<void(const fs::path&)> write;  // makes the file at the path
  const char* verdict;
  const char* problem;  // "" when used
  const char* path;     // the key path, "<none>" where a reason has none
  const char* message;  // a part of the message
};

// The bytes are captured by value because the returned function runs later, after the argument is
// gone. Binary mode keeps them exact, which the byte order mark and the line and column cases
// depend on.
std::function<void(const fs::path&)> text(std::string bytes) {
  return [bytes](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  };
}

TEST(CheckCommand, EveryFileOfEveryFolderWithItsVerdictAndReason) {
  const FileCase cases[] = {
      {"AIFeed", "valid.json", text(feedItem()), "used", "", "", ""},
      {"AIFeed", "not-json.json", text("{\n  \"id\": 1\n  \"title\": 2}"), "skipped", "notJSON",
       "<none>", "not JSON at line 3, column 3"},
      {"AIFeed", "bom.json", text("\xEF\xBB\xBF" + feedItem()), "skipped", "notJSON", "<none>",
       "line 1, column 1"},
      {"AIFeed", "missing.json",
       text(std::string("{") + kId + R"(,"title":"T","createdAt":"2026-03-01T08:15:00Z"})"),
       "skipped", "missing", "isFavorite", "isFavorite: missing"},
      {"AIFeed", "null.json",
       text(std::string("{") + kId +
            R"(,"title":null,"isFavorite":true,"createdAt":"2026-03-01T08:15:00Z"})"),
       "skipped", "null", "title", "title: null"},
      {"AIFeed", "wrong-type.json", text(feedItem(R"(,"contentColor":7)")), "skipped", "wrongType",
       "contentColor", "expected string, found number 7"},
      {"AIFeed", "not-uuid.json",
       text(R"({"id":"item-7","title":"T","isFavorite":true,"createdAt":"2026-03-01T08:15:00Z"})"),
       "skipped", "notUUID", "id", "\"item-7\" is not a UUID"},
      {"AIFeed", "not-date.json",
       text(std::string("{") + kId + R"(,"title":"T","isFavorite":true,"createdAt":"March 1"})"),
       "skipped", "notDate", "createdAt", "\"March 1\" is not an RFC 3339 date-time"},
      {"AIFeed", "array.json", text("[" + feedItem() + "]"), "skipped", "wrongType", "",
       "the top level: expected object, found array"},
      {"AIFeed", "too-large.json",
       [](const fs::path& p) {
         // The file starts as a valid record and is then grown to one byte over the limit. The
         // added zero bytes are not JSON either, so expecting `tooLarge` also checks that the size
         // is what gets reported.
         text(feedItem())(p);
         fs::resize_file(p, store::kMaxFileBytes + 1);  // sparse
       },
       "skipped", "tooLarge", "<none>", "larger than 64 MiB"},
      {"AIFeed", "directory.json", [](const fs::path& p) { fs::create_directories(p); }, "skipped",
       "notRegularFile", "<none>", "not a regular file"},
      {"AIFeed", "fifo.json", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "skipped", "notRegularFile", "<none>", "not a regular file"},
      {"AIFeed", "loop.json", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       "skipped", "cannotOpen", "<none>", "cannot be opened"},
      {"AIFeed", "dangling.json", [](const fs::path& p) { fs::create_symlink("nowhere", p); },
       "skipped", "missing", "<none>", "missing"},
      {"NewsDigest", "fraction.json", text(digest(R"("sourceCount":2.5)")), "skipped", "wrongType",
       "sourceCount", "expected integer (64-bit), found number 2.5"},
      {"NewsDigest", "findings.json", text(digest(R"("sourceCount":1,"keyFindings":["a",null])")),
       "skipped", "null", "keyFindings[1]", "keyFindings[1]: null"},
      {"ToDo", "critical.json",
       text(project(R"("title":"t","priority":"Critical","status":"Active")")), "skipped",
       "notListed", "items[0].priority",
       R"("Critical" is not one of "Low", "Medium", "High", "Urgent")"},
      {"ToDo", "lower-case.json",
       text(project(R"("title":"t","priority":"High","status":"active")")), "skipped", "notListed",
       "items[0].status", R"("active" is not one of "Active", "Completed")"},
      {"ToDo", "valid.json", text(project(R"("title":"t","priority":"High","status":"Active")")),
       "used", "", "", ""},
  };
  TempStore s;
  s.makeContainer();
  // Making a pipe or a link does not create the parent folder, so it is made here and those rows
  // do not rely on an earlier row having done it.
  fs::create_directories(s.container() / "AIFeed");
  for (const auto& c : cases) c.write(s.container() / c.folder / c.file);
  // These two names must stay out of the report: the extension is matched exactly, so `.JSON` in
  // capitals does not count. The total of files below would be too high if either were listed.
  s.write("AIFeed/other.txt", "not a record file");
  s.write("AIFeed/upper.JSON", "not a record file");

  const HostRun run = check(s);
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  simdjson::dom::parser parser;
  element report;
  ASSERT_EQ(parser.parse(run.out).get(report), simdjson::SUCCESS) << run.out;
  // Adds up the files of every folder in the report. Together with the search for each row below,
  // an equal total shows that nothing is missing, listed twice or added.
  std::size_t files = 0;
  for (element f : report["folders"].get_array()) files += f["files"].get_array().size();
  EXPECT_EQ(files, std::size(cases)) << "only the json files, each once";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + "/" + c.file);
    const element entry = fileIn(report, c.folder, c.file);
    EXPECT_EQ(str(entry["verdict"]), c.verdict);
    // A used file must not carry a reason, so the lookup has to end in an error. Leaving the loop
    // here also matters because converting an absent reason to an element would throw.
    if (std::string_view(c.verdict) == "used") {
      EXPECT_NE(entry["reason"].error(), simdjson::SUCCESS);
      continue;
    }
    const element reason = entry["reason"];
    EXPECT_EQ(str(reason["problem"]), c.problem);
    EXPECT_EQ(pathOf(reason), c.path);
    EXPECT_NE(str(reason["message"]).find(c.message), std::string::npos) << str(reason["message"]);
  }
  EXPECT_EQ(int64_t(report["skipped"]), static_cast<int64_t>(std::size(cases) - 2));
  EXPECT_FALSE(bool(report["valid"]));

  // The structured parts of a reason, beside its message.
  const element listed = fileIn(report, "ToDo", "critical.json")["reason"];
  EXPECT_EQ(simdjson::to_string(listed["allowed"]), R"(["Low","Medium","High","Urgent"])");
  EXPECT_EQ(str(listed["value"]), "Critical");
  const element typed = fileIn(report, "AIFeed", "wrong-type.json")["reason"];
  EXPECT_EQ(str(typed["expected"]), "string");
  EXPECT_EQ(str(typed["found"]), "number");
  const element notJSON = fileIn(report, "AIFeed", "not-json.json")["reason"];
  EXPECT_EQ(int64_t(notJSON["line"]), 3);
  EXPECT_EQ(int64_t(notJSON["column"]), 3);
}

// One row of the preferences table. What `detail` holds depends on the verdict: a problem when
// skipped, a type when the value is not data, a count of records when used, and nothing that is
// compared when absent.
struct PreferencesCase {
  const char* what;
  std::function<void(TempStore&)> write;
  const char* verdict;  // of favoritePipelines
  std::string detail;   // the problem, the type, or the number of records
  const char* path;
  const char* message;
};

TEST(CheckCommand, EveryPreferencesValueWithItsVerdictAndReason) {
  using orvane::testing::PlistString;
  // A plain string is stored as data and a `PlistString` as a property list string, so the same
  // text `[]` can be tried in the wrong kind of value.
  const PreferencesCase cases[] = {
      {"a valid list",
       [](TempStore& s) {
         s.writeSuite({{"favoritePipelines", pipelines(R"("name":"b")")}});
       },
       "used", "2", "", ""},
      {"no such key",
       [](TempStore& s) {
         s.writeSuite({{"other", std::string("[]")}});
       },
       "absent", "", "", ""},
      {"no preferences file", [](TempStore&) {}, "absent", "", "", ""},
      {"a string value, not data",
       [](TempStore& s) {
         s.writeSuite({{"favoritePipelines", PlistString{"[]"}}});
       },
       "notData", "string", "", ""},
      {"a bad element",
       [](TempStore& s) {
         s.writeSuite({{"favoritePipelines", pipelines(R"("name":7)")}});
       },
       "skipped", "wrongType", "[1].name", "[1].name: expected string, found number 7"},
      {"an element missing a key",
       [](TempStore& s) {
         s.writeSuite({{"favoritePipelines", pipelines(R"("description":"")")}});
       },
       "skipped", "missing", "[1].name", "[1].name: missing"},
      {"not JSON",
       [](TempStore& s) {
         s.writeSuite(
             {{"favoritePipelines", std::string("[\n{") + kId + R"(,"name":"a"},)" + "\n{]"}});
       },
       "skipped", "notJSON", "<none>", "not JSON at line 3, column 2"},
      {"an object, not a list",
       [](TempStore& s) {
         s.writeSuite({{"favoritePipelines", std::string("{}")}});
       },
       "skipped", "wrongType", "", "the top level: expected array, found object"},
      {"the suite not a property list",
       [](TempStore& s) { s.write("Library/Preferences/" + s.group().id + ".plist", "garbage"); },
       "skipped", "notAPropertyList", "<none>", "not a property list"},
      {"no container: the standard preferences",
       [](TempStore& s) {
         // The container was already made when this runs, so it is taken away to send the program
         // to the standard preferences. The list there is valid and used, yet the exit status is
         // still 1 because there is no container.
         fs::remove_all(s.container());
         s.writeStandardDefaults({{"favoritePipelines", pipelines(R"("name":"b")")}});
       },
       "used", "2", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Checked checked(c.write);
    const HostRun& run = checked.run;
    const element report = checked.report;
    // Looks at the disk instead of keeping a flag in the table, so a row that removes its
    // container changes the expected source of the preferences and the expected exit status by
    // itself.
    const bool container = fs::exists(checked.store.container());
    EXPECT_EQ(bool(report["container"]["exists"]), container);
    EXPECT_EQ(str(report["preferencesRead"]), container ? "suite" : "standardDefaults");
    element key;
    for (element k : report["preferences"].get_array()) {
      if (str(k["key"]) == "favoritePipelines") key = k;
    }
    // This one is fatal because the branches below read fields that exist for one verdict only,
    // such as `records` for a used list.
    ASSERT_EQ(str(key["verdict"]), c.verdict) << run.out;
    const std::string verdict = c.verdict;
    if (verdict == "used") {
      EXPECT_EQ(std::to_string(int64_t(key["records"])), c.detail);
    } else if (verdict == "notData") {
      EXPECT_EQ(str(key["type"]), c.detail);
    } else if (verdict == "skipped") {
      EXPECT_EQ(str(key["reason"]["problem"]), c.detail);
      EXPECT_EQ(pathOf(key["reason"]), c.path);
      EXPECT_NE(str(key["reason"]["message"]).find(c.message), std::string::npos)
          << str(key["reason"]["message"]);
    }
    // The whole chain of conditions comes before the question mark. An absent key is no fault and
    // gives 0, a value of the wrong kind counts like a skipped one, and a missing container gives
    // 1 even when the list is used.
    EXPECT_EQ(run.exitStatus, verdict == "skipped" || verdict == "notData" || !container ? 1 : 0)
        << run.out;
  }
}

struct DesignCase {
  const char* what;
  std::function<void(TempStore&)> write;
  const char* design;    // the design's verdict: used, skipped or none
  const char* snapshot;  // the snapshot's verdict
  const char* message;   // a part of the message that says why, where one does
  int exitStatus;
};

TEST(CheckCommand, TheDesignThatIsUsedAndItsValues) {
  // The values are looked for by the id inside the design, not by its file name: in the last row
  // the file is `d.json` but the id is `../d`, and it is the values that are refused. Without a
  // usable design they are not looked for at all, and a design that merely lacks values is still
  // valid.
  const DesignCase cases[] = {
      {"no design", [](TempStore&) {}, "none", "notLookedFor", "", 0},
      {"a design and its values",
       [](TempStore& s) {
         s.write("WidgetConfigs/d.json", design("d"));
         s.write("WidgetSnapshots/d.json", snapshot(R"("q":{"quoteText":"x"})"));
       },
       "used", "used", "", 0},
      {"a design without values",
       [](TempStore& s) { s.write("WidgetConfigs/d.json", design("d")); }, "used", "missing", "",
       0},
      {"values that are not valid",
       [](TempStore& s) {
         s.write("WidgetConfigs/d.json", design("d"));
         s.write("WidgetSnapshots/d.json", snapshot(R"("q":{"listItems":["a",5]})"));
       },
       "used", "skipped", "sections.q.listItems[1]: expected string, found number 5", 1},
      {"a design that is not valid",
       [](TempStore& s) {
         s.write(
             "WidgetConfigs/d.json",
             design("d", R"({"id":"s","type":"bulletList","dataSourceId":"q","maxItems":1.5})"));
       },
       "skipped", "notLookedFor",
       "sections[0].maxItems: expected integer (64-bit), found number 1.5", 1},
      {"an id that names no file",
       [](TempStore& s) { s.write("WidgetConfigs/d.json", design("../d")); }, "used", "skipped",
       "is not a plain file name", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Checked checked(c.write);
    EXPECT_EQ(checked.run.exitStatus, c.exitStatus) << checked.run.out;
    const element d = checked.report["design"];
    EXPECT_EQ(str(d["verdict"]), c.design);
    EXPECT_EQ(str(d["snapshot"]["verdict"]), c.snapshot);
    // Either reason may be absent, depending on which part was skipped, so both texts are joined
    // and searched together. An absent one adds the marker from `str`, and an empty expected
    // message is found in any text.
    const std::string why = str(d["reason"]["message"]) + str(d["snapshot"]["reason"]["message"]);
    EXPECT_NE(why.find(c.message), std::string::npos) << why;
  }

  // Only the first design in listing order is read; the others are named as not read.
  const Checked two([](TempStore& s) {
    // One design is valid and the other is not JSON, so reading the wrong one would show. Neither
    // name is assumed to be listed first.
    s.write("WidgetConfigs/a.json", design("a"));
    s.write("WidgetConfigs/b.json", "not even JSON");
  });
  const element report = two.report;
  // Asks the store's own function which file comes first instead of assuming alphabetical order,
  // so the expected names hold for either order.
  const std::string first =
      store::firstJSONFile(two.store.container() / "WidgetConfigs")->filename();
  EXPECT_EQ(str(report["design"]["file"]), first);
  EXPECT_EQ(simdjson::to_string(report["design"]["unused"]),
            first == "a.json" ? R"(["b.json"])" : R"(["a.json"])");
}

TEST(CheckCommand, ThumbnailsThatTheFeedNames) {
  TempStore s;
  s.makeContainer();
  // One real image and one text file with an image's name, so the verdict must come from the
  // content. The other two names in the table have no file of that name in the folder.
  s.write("FeedThumbnails/ok.png", orvane::testing::kTinyPNG);
  s.write("FeedThumbnails/text.png", "not an image");
  const std::pair<const char*, const char*> items[] = {{"ok.png", "used"},
                                                       {"gone.png", "missing"},
                                                       {"text.png", "notAnImage"},
                                                       {"../ok.png", "notPlainName"}};
  int n = 0;
  // Each thumbnail is named by a feed record of its own, in files `0.json` to `3.json`, so one bad
  // name cannot hide another.
  for (const auto& [name, expected] : items) {
    s.write("AIFeedWidgetSummaries/" + std::to_string(n++) + ".json",
            feedItem(std::string(R"(,"thumbnailFileName":")") + name + "\""));
  }
  const HostRun run = check(s);
  EXPECT_EQ(run.exitStatus, 1);
  simdjson::dom::parser parser;
  element report;
  ASSERT_EQ(parser.parse(run.out).get(report), simdjson::SUCCESS) << run.out;
  std::map<std::string, std::string> verdicts;
  for (element t : report["thumbnails"].get_array()) {
    // Folds the verdict and the problem into one word per file name. Comparing whole maps then
    // fails for a name that is missing as well as for one that is not expected.
    verdicts[str(t["file"])] = str(t["verdict"]) == "used" ? "used" : str(t["reason"]["problem"]);
    EXPECT_EQ(str(t["item"]).rfind("AIFeedWidgetSummaries/", 0), 0u);
  }
  std::map<std::string, std::string> expected;
  for (const auto& [name, verdict] : items) expected[name] = verdict;
  EXPECT_EQ(verdicts, expected);
}

TEST(CheckCommand, ExitStatusAndTheTextForPeople) {
  TempStore valid;
  valid.makeContainer();
  valid.write("AIFeed/a.json", feedItem());
  valid.writeSuite({{"favoritePipelines", pipelines(R"("name":"b")")}});
  const HostRun ok = check(valid, {});
  EXPECT_EQ(ok.exitStatus, 0) << ok.out;
  EXPECT_NE(ok.out.find("a.json"), std::string::npos) << ok.out;
  EXPECT_NE(ok.out.find("used: 2 records"), std::string::npos) << ok.out;
  // Takes the last line of the output. The search starts at the second last character so that the
  // final newline is passed over; in "x\nnothing skipped\n", 18 characters long, it starts at 16,
  // finds the newline at 1 and the line begins at 2.
  EXPECT_EQ(ok.out.substr(ok.out.rfind('\n', ok.out.size() - 2) + 1), "nothing skipped\n");

  // Adds one bad file to the store that has just passed, so the count must be exactly 1 and the
  // change in exit status can have no other cause.
  valid.write("AIFeed/b.json", feedItem(R"(,"subtitle":true)"));
  const HostRun skipped = check(valid, {});
  EXPECT_EQ(skipped.exitStatus, 1);
  EXPECT_NE(skipped.out.find("skipped: subtitle: expected string, found boolean"),
            std::string::npos)
      << skipped.out;
  EXPECT_NE(skipped.out.find("1 skipped\n"), std::string::npos) << skipped.out;

  TempStore none;  // no container
  const HostRun missing = check(none, {});
  EXPECT_EQ(missing.exitStatus, 1);
  // The text must give the full path of the folder that was looked for, so that a person can see
  // which app group and store root were meant.
  EXPECT_NE(missing.out.find((none.root() / none.group().id).string() + "  missing"),
            std::string::npos)
      << missing.out;
  EXPECT_NE(missing.out.find("no container"), std::string::npos) << missing.out;

  // Runs without any store options, since a mistake in the words must be found before a store
  // matters. Standard output stays empty so that a script reading it gets no half answer.
  const HostRun usage = runHostProgram({"check", "--bogus"});
  EXPECT_EQ(usage.exitStatus, 2);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("orvane-widgets check --help"), std::string::npos) << usage.err;
}

}  // namespace
}  // namespace orvane::host
