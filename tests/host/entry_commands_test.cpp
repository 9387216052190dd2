// The command line as scripts see it: words, JSON, exit status.
#include <gtest/gtest.h>
#include <simdjson.h>

#include "support/run_host.hpp"
#include "support/temp_store.hpp"

namespace orvane::host {
namespace {

using orvane::testing::runHostProgram;
using orvane::testing::TempStore;

// The element points into the parser's own document, so the caller keeps the parser alive for as
// long as it reads the result and gives it nothing else to parse meanwhile. A text that is not
// JSON is recorded as a failure and shown in full.
simdjson::dom::element parse(simdjson::dom::parser& parser, const std::string& text) {
  simdjson::dom::element root;
  EXPECT_EQ(parser.parse(text).get(root), simdjson::SUCCESS) << text;
  return root;
}

// hostArguments is not named in a using declaration here; the compiler finds it through the
// TempStore argument's namespace. The fixed time makes dates in the output exact strings that can
// be compared.
std::vector<std::string> storeArgs(const TempStore& s) {
  return hostArguments(s, "2026-03-01T08:15:00Z");
}

// The first list is taken by value, so the store arguments end up in front of the command words
// and the caller's list stays as it was.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ListCommand, PrintsTheSixDefinitionsInBundleOrder) {
  const auto run = runHostProgram({"list"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out.back(), '\n');
  simdjson::dom::parser parser;
  simdjson::dom::array widgets = parse(parser, run.out).get_array();
  // Position in this array is the order under test: swapping two widgets in the printed list fails
  // at both positions.
  const char* kinds[] = {"AgentStatusWidget",     "FeedHighlightsWidget", "NewsDigestWidget",
                         "PipelineTriggerWidget", "ToDoFocusWidget",      "CustomizableWidget"};
  // This has to stop the test on a mismatch, because the loop below indexes kinds by position and
  // a seventh widget would read past its end.
  ASSERT_EQ(widgets.size(), 6u);
  size_t i = 0;
  for (auto w : widgets) {
    EXPECT_EQ(std::string_view(w["kind"].get_string()), kinds[i]);
    // Positions 0 to 4 are the app intent widgets; position 5, CustomizableWidget, is the static
    // one.
    const bool appIntent = i < 5;
    EXPECT_EQ(std::string_view(w["configuration"].get_string()),
              appIntent ? "appIntent" : "static");
    // Tests presence in both directions: the first five must have an intent, and the static one
    // must not have the field at all.
    EXPECT_EQ(w["intent"].error() == simdjson::SUCCESS, appIntent);
    ++i;
  }
  // Position 1 is FeedHighlightsWidget in the order checked above.
  auto feed = widgets.at(1);
  EXPECT_EQ(std::string_view(feed["displayName"].get_string()), "AI Feed");
  EXPECT_EQ(std::string_view(feed["description"].get_string()),
            "Recent updates from your AI feed.");
  // Comparing serialised text also fixes the order of the families and, below, the order of the
  // intent's keys.
  EXPECT_EQ(simdjson::to_string(feed["supportedFamilies"]), R"(["systemMedium","systemLarge"])");
  EXPECT_EQ(simdjson::to_string(feed["intent"]),
            R"({"type":"ConfigurationAppIntent","title":"Configuration","parameters":[]})");
}

TEST(EntryCommands, TimelineIsOneEntryAndAReloadDate) {
  TempStore s;
  // The phase is written with a capital here and in lower case in the environment test; both count
  // as a running agent.
  s.makeContainer().writeSuite(
      {{"agentSessionHistory", std::string(R"([{"id":"1","phase":"Running","goal":"Index"}])")}});
  const auto run = runHostProgram(plus(storeArgs(s), {"timeline", "AgentStatusWidget"}));
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The whole output is compared byte for byte, so key order and the closing newline are part of
  // the contract. The clock stands at 08:15 and the reload date is 08:20, five minutes later.
  EXPECT_EQ(
      run.out,
      R"({"entries":[{"date":"2026-03-01T08:15:00Z","configuration":{},"runningAgentsCount":1,)"
      R"("topRunningAgentName":"Index"}],"policy":{"after":"2026-03-01T08:20:00Z"}})"
      "\n");
}

TEST(EntryCommands, SnapshotAndPlaceholderLeaveAbsentOptionalsOut) {
  TempStore s;
  // The creation time has a fraction and an offset, so the reader must accept both; it is
  // 09:00:00.5 in UTC. The file gives no key findings.
  s.write("NewsDigest/a.json", R"({"id":"7b3d5f9a-2c4e-4a6b-8f0d-5e7a9c1fdbee","headline":"H",)"
                               R"("sourceCount":1,"createdAt":"2026-02-27T10:00:00.5+01:00"})");
  const auto snap =
      runHostProgram(plus(storeArgs(s), {"snapshot", "NewsDigestWidget", "--preview"}));
  ASSERT_EQ(snap.exitStatus, 0) << snap.err;
  // A list without elements is printed as [], while an optional without a value gets no key, not
  // even a null.
  EXPECT_EQ(
      snap.out,
      R"({"date":"2026-03-01T08:15:00Z","configuration":{},"headline":"H","sourceCount":1,"keyFindings":[]})"
      "\n");
  // No feed file was written, so the entry carries an empty items list.
  const auto feed = runHostProgram(plus(storeArgs(s), {"snapshot", "FeedHighlightsWidget"}));
  EXPECT_EQ(feed.out, R"({"date":"2026-03-01T08:15:00Z","configuration":{},"items":[]})"
                      "\n");
  const auto placeholder = runHostProgram(plus(storeArgs(s), {"placeholder", "ToDoFocusWidget"}));
  simdjson::dom::parser parser;
  // The placeholder is sample content: it has a task although this store was given none.
  auto task = parse(parser, placeholder.out)["tasks"].at(0);
  EXPECT_EQ(std::string_view(task["priority"].get_string()), "Urgent");
  std::string_view id = task["id"].get_string();
  // A UUID in text form is 32 hexadecimal digits and 4 hyphens, 36 characters.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(id.find_first_of("abcdef"), std::string_view::npos);  // upper case
}

TEST(EntryCommands, StoreLocationFromTheEnvironment) {
  TempStore s;
  s.makeContainer().writeSuite(
      {{"agentSessionHistory", std::string(R"([{"id":"1","phase":"running","goal":"env"}])")}});
  // Neither store nor group is on the command line, so finding the goal "env" proves that both
  // variables were read.
  const auto viaVariables =
      runHostProgram({"snapshot", "AgentStatusWidget"},
                     {"ORVANE_STORE=" + s.root().string(), "ORVANE_APP_GROUP_ID=" + s.group().id});
  EXPECT_NE(viaVariables.out.find(R"("topRunningAgentName":"env")"), std::string::npos)
      << viaVariables.out << viaVariables.err;
  // The default store root lies below XDG_DATA_HOME.
  const auto viaXdg = runHostProgram({"--app-group", s.group().id, "snapshot", "AgentStatusWidget"},
                                     {"XDG_DATA_HOME=" + s.root().parent_path().string() + "/xdg"});
  // The xdg folder does not exist yet. A missing store is no error: the entry reports zero agents.
  EXPECT_NE(viaXdg.out.find(R"("runningAgentsCount":0)"), std::string::npos);
  // The link puts the test's store at the default place, orvane/group-containers below
  // XDG_DATA_HOME. It must come after the run above, which needs that place to be absent.
  std::filesystem::create_directories(s.root().parent_path() / "xdg" / "orvane");
  std::filesystem::create_directory_symlink(
      s.root(), s.root().parent_path() / "xdg" / "orvane" / "group-containers");
  // The same command and environment as before; the link alone turns zero agents into "env".
  const auto viaXdgStore =
      runHostProgram({"--app-group", s.group().id, "snapshot", "AgentStatusWidget"},
                     {"XDG_DATA_HOME=" + s.root().parent_path().string() + "/xdg"});
  EXPECT_NE(viaXdgStore.out.find(R"("topRunningAgentName":"env")"), std::string::npos);
  // Without a container the standard preferences are read.
  s.writeStandardDefaults(
      {{"agentSessionHistory", std::string(R"([{"id":"1","phase":"running","goal":"std"}])")}});
  // No container was made for group.none, which is what sends the reader to the standard
  // preferences file.
  const auto standard =
      runHostProgram({"--app-group", "group.none", "snapshot", "AgentStatusWidget"},
                     {"ORVANE_STORE=" + s.root().string(),
                      "ORVANE_STANDARD_DEFAULTS=" + s.group().location.standardDefaults.string()});
  EXPECT_NE(standard.out.find(R"("topRunningAgentName":"std")"), std::string::npos);
}

TEST(UsageErrors, OneLineNamingTheMistakeExitTwoNothingOnStandardOutput) {
  // One wrong command line, a piece of text its message must contain, and the help it must name.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
    const char* see;  // the help it points at
  };
  // An option before the command still leads to that command's help when its value is wrong, as
  // with --now. An unknown option there leads to the general help. In "--store list" the option
  // consumes the word list, so no command remains, and the message has to say so.
  const Case cases[] = {
      {{"timeline", "Nope"}, "AgentStatusWidget", "orvane-widgets timeline --help"},
      {{"snapshot", "AgentStatusWidget", "--family", "systemLarge"},
       "systemSmall, systemMedium",
       "orvane-widgets snapshot --help"},
      {{"timeline", "FeedHighlightsWidget", "--family", "huge"},
       "systemMedium, systemLarge",
       "orvane-widgets timeline --help"},
      {{"--now", "yesterday", "timeline", "AgentStatusWidget"},
       "RFC 3339",
       "orvane-widgets timeline --help"},
      {{"timeline", "AgentStatusWidget", "--now", "yesterday"},
       "RFC 3339",
       "orvane-widgets timeline --help"},
      {{"view", "AgentStatusWidget"}, "--family", "orvane-widgets view --help"},
      {{"view", "AgentStatusWidget", "--family", "systemSmall", "--entry", "latest"},
       "--entry",
       "orvane-widgets view --help"},
      {{"view", "AgentStatusWidget", "--family", "systemSmall", "--bogus"},
       "unknown option '--bogus'",
       "orvane-widgets view --help"},
      {{"timeline", "AgentStatusWidget", "extra"},
       "unexpected argument 'extra'",
       "orvane-widgets timeline --help"},
      {{"frobnicate"}, "unknown command 'frobnicate'", "orvane-widgets --help"},
      {{}, "a command is required", "orvane-widgets --help"},
      {{"--bogus"}, "unknown option '--bogus'", "orvane-widgets --help"},
      {{"--bogus", "list"}, "unknown option '--bogus'", "orvane-widgets --help"},
      {{"--store", "list"}, "--store took 'list' as its value", "orvane-widgets --help"},
      {{"list", "--store"}, "--store", "orvane-widgets list --help"},
      {{"--app-group"}, "--app-group needs a value", "orvane-widgets --help"},
      {{"check", "--bogus"}, "unknown option '--bogus'", "orvane-widgets check --help"},
  };
  for (const auto& c : cases) {
    const auto run = runHostProgram(c.args);
    // Adds the message to any failure below, which identifies the case in the table.
    SCOPED_TRACE(run.err);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.out.empty());
    // Exactly one newline is allowed, and the last check wants it right after the closing bracket
    // of the help hint.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_NE(run.err.find(c.mentions), std::string::npos);
    EXPECT_NE(run.err.find(std::string("(see ") + c.see + ")\n"), std::string::npos);
  }
}

TEST(HelpAndVersion, AnsweredOnStandardOutput) {
  // Help is a successful answer, so it goes to standard output with status 0, unlike the usage
  // errors above.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"timeline", "--help"}, {"view", "--help"}, {"--version"}}) {
    const auto run = runHostProgram(args);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(run.out.empty());
  }
  EXPECT_NE(runHostProgram({"view", "--help"}).out.find("--entry"), std::string::npos);
}

TEST(HelpAndVersion, VersionIsTheProgramsNameAndTheProjectVersion) {
  const auto run = runHostProgram({"--version"});
  EXPECT_EQ(run.exitStatus, 0);
  // ORVANE_VERSION is a string constant supplied at compile time, so the expectation follows the
  // project's version without an edit here.
  EXPECT_EQ(run.out, std::string("orvane-widgets ") + ORVANE_VERSION + "\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace orvane::host
