// The command line as people type it: global options on either side of the command, help that
// says what every command takes, and notes on standard error about the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/help_text.hpp"
#include "support/run_host.hpp"
#include "support/skipping_store.hpp"
#include "support/temp_store.hpp"

namespace orvane::host {
namespace {

using orvane::testing::HostRun;
using orvane::testing::runHostProgram;
using orvane::testing::TempStore;

// Runs the host program with whole argument lists and compares its exit status, standard output
// and standard error. A test that needs records fills a TempStore, takes the global options that
// point at it and joins them to a command with plus(), so one command can be run with its options
// in different places. The fixed time here goes into those options, so that two runs of a command
// can be compared; ids made anew on each run are masked first by withoutRandomIds().
constexpr const char* kNow = "2026-03-01T08:15:00Z";

// The text with every UUID replaced: placeholders make a new one on every run.
std::string withoutRandomIds(std::string text) {
  // Built once and kept, since compiling a std::regex is slow and the function runs several times
  // per command. It matches upper-case hex digits only, so an id printed in lower case stays and
  // is compared as it is.
  static const std::regex kUuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  return std::regex_replace(text, kUuid, "<id>");
}

// `a` is taken by value, so the caller's list is left as it was and can be joined to the next
// command in a loop. The order of the arguments is the order on the command line.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}


// The commands that answer from a store, each without its global options.
const std::vector<std::vector<std::string>> kCommands = {
    {"list"},
    {"placeholder", "ToDoFocusWidget"},
    {"snapshot", "FeedHighlightsWidget", "--preview"},
    {"timeline", "AgentStatusWidget"},
    {"view", "ToDoFocusWidget", "--family", "systemMedium"},
    {"view", "FeedHighlightsWidget", "--family", "systemLarge", "--entry", "placeholder"},
    {"tap", "AgentStatusWidget", "--family", "systemSmall", "--at", "40,60"},
    {"render", "AgentStatusWidget", "--family", "systemSmall", "--format", "svg", "-o", "-"},
    {"check", "--json"},
};

TEST(CommandLine, GlobalOptionsMayStandAfterTheCommandAsWellAsBefore) {
  TempStore s;
  orvane::testing::writeSkippingStore(s);
  const std::vector<std::string> globals = hostArguments(s, kNow);
  for (const auto& command : kCommands) {
    // The second word is added because `view` stands in the list twice and its first word alone
    // would not tell which one failed.
    SCOPED_TRACE(command.front() + (command.size() > 1 ? " " + command[1] : ""));
    const HostRun before = runHostProgram(plus(globals, command));
    // Stops here when the baseline printed nothing, since two empty outputs would agree and prove
    // nothing.
    ASSERT_FALSE(before.out.empty()) << before.err;
    const HostRun after = runHostProgram(plus(command, globals));
    EXPECT_EQ(after.exitStatus, before.exitStatus) << after.err;
    EXPECT_EQ(withoutRandomIds(after.out), withoutRandomIds(before.out));
    // The list must hold at least four words, or begin() + 4 would pass its end. An even cut keeps
    // an option together with its value where they come in pairs.
    EXPECT_EQ(after.err, before.err);
    // Split, some on each side.
    const std::vector<std::string> first(globals.begin(), globals.begin() + 4);
    const std::vector<std::string> rest(globals.begin() + 4, globals.end());
    const HostRun split = runHostProgram(plus(plus(first, command), rest));
    EXPECT_EQ(withoutRandomIds(split.out), withoutRandomIds(before.out)) << split.err;
  }
}

TEST(CommandLine, EveryCommandsHelpListsTheGlobalOptionsAndAgreesWithWhatItDoes) {
  // A new command has to be added here by hand, and to one of the two family groups below if it
  // takes --family.
  for (const char* command : {"list", "placeholder", "snapshot", "timeline", "view", "render",
                              "tap", "gallery", "serve", "check"}) {
    SCOPED_TRACE(command);
    const HostRun help = runHostProgram({command, "--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find(std::string("Usage: orvane-widgets ") + command), std::string::npos)
        << help.out;
    for (const char* global :
         {"--app-group", "--store", "--standard-defaults", "--now", "--verbose"}) {
      EXPECT_NE(help.out.find(global), std::string::npos) << global << "\n" << help.out;
    }
    // A required option has no default; an optional family falls back to the widget's first.
    EXPECT_EQ(help.out.find("REQUIRED (default"), std::string::npos) << help.out;
    const std::string_view name = command;
    // Commands in neither group (list, gallery, serve, check) must not mention --family in their
    // help at all, which the comparison with `family` below checks.
    const bool familyRequired = name == "view" || name == "render" || name == "tap";
    const bool familyOptional = name == "placeholder" || name == "snapshot" || name == "timeline";
    const auto family = help.out.find("--family");
    EXPECT_EQ(family != std::string::npos, familyRequired || familyOptional);
    if (family != std::string::npos) {
      // The option's line and the further lines its description is wrapped onto.
      const std::size_t end =
          std::min(help.out.find("\n  -", family), help.out.find("\n\n", family));
      // Joined into one line first, because a phrase such as "default: the widget's first" may be
      // broken across two lines of help.
      const std::string line = orvane::testing::unwrapped(help.out.substr(family, end - family));
      // Both comparisons work in both directions: a required family must not show the default, and
      // an optional one must not say REQUIRED.
      EXPECT_EQ(line.find("REQUIRED") != std::string::npos, familyRequired) << line;
      EXPECT_EQ(line.find("default: the widget's first") != std::string::npos, familyOptional)
          << line;
    }
  }
  const HostRun top = runHostProgram({"--help"});
  EXPECT_NE(top.out.find("check"), std::string::npos);
  EXPECT_NE(top.out.find("--verbose"), std::string::npos);
}

TEST(CommandLine, VerboseTellsWhereTheStoreIsAndWhatIsSkippedAndWhy) {
  TempStore s;
  orvane::testing::writeSkippingStore(s);
  const std::vector<std::string> globals = hostArguments(s, kNow);
  // Ends before the preferences path; of that path only the file name and "(found)" are checked,
  // further down.
  const std::string where = "orvane-widgets: app group " + s.group().id + ", store root " +
                            s.root().string() + " (found), container " + s.container().string() +
                            " (found), preferences ";
  const std::string feed =
      "orvane-widgets: skipped AIFeed/bad.json: isFavorite: expected boolean, found string\n";
  const std::string todo =
      "orvane-widgets: skipped ToDo/p.json: items[0].status: \"Done\" is "
      "not one of \"Active\", \"Completed\", \"Cancelled\"\n";
  const std::string pipes =
      "orvane-widgets: skipped preferences key favoritePipelines: [0]: expected object, found "
      "number 1\n";
  // `skipped` holds only what the command's own widget reads: a feed command tells of the feed
  // record and not of the to-do one, a placeholder tells of none, and `check` tells of all three,
  // preferences first.
  struct Case {
    std::vector<std::string> command;
    std::vector<std::string> skipped;  // the lines after the first, in order
  };
  const Case cases[] = {
      {{"list"}, {}},
      {{"placeholder", "FeedHighlightsWidget"}, {}},
      {{"snapshot", "FeedHighlightsWidget"}, {feed}},
      {{"timeline", "ToDoFocusWidget"}, {todo}},
      {{"view", "PipelineTriggerWidget", "--family", "systemMedium"}, {pipes}},
      {{"view", "PipelineTriggerWidget", "--family", "systemMedium", "--entry", "placeholder"}, {}},
      {{"tap", "FeedHighlightsWidget", "--family", "systemMedium", "--at", "40,60"}, {feed}},
      {{"render", "ToDoFocusWidget", "--family", "systemSmall", "-o", "-"}, {todo}},
      {{"check"}, {pipes, feed, todo}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command.front());
    const HostRun quiet = runHostProgram(plus(globals, c.command));
    // Without --verbose, skipped records leave standard error empty.
    EXPECT_EQ(quiet.err, "");
    const HostRun verbose = runHostProgram(plus(plus(globals, c.command), {"--verbose"}));
    EXPECT_EQ(verbose.exitStatus, quiet.exitStatus);
    EXPECT_EQ(withoutRandomIds(verbose.out), withoutRandomIds(quiet.out))
        << "notes go to standard error only";
    // rfind() with position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(verbose.err.rfind(where, 0), 0u) << verbose.err;
    // The + 1 keeps the newline. Were there none, npos + 1 would wrap to 0 and give an empty line,
    // which the next check rejects.
    const std::string first = verbose.err.substr(0, verbose.err.find('\n') + 1);
    EXPECT_NE(first.find(s.group().id + ".plist (found)\n"), std::string::npos) << first;
    // Starts from the line really printed, checked above, and adds the expected notes. Comparing
    // the whole text then also catches notes out of order, repeated or not expected.
    std::string expected = first;
    for (const auto& line : c.skipped) expected += line;
    EXPECT_EQ(verbose.err, expected);
  }
}

TEST(CommandLine, AMissingContainerIsToldInOneLineNamingTheFolder) {
  TempStore s;  // no container
  const std::vector<std::string> globals = hostArguments(s, kNow);
  // Only the start of the note; what follows may be a hint that depends on the store, so the end
  // is checked separately.
  const std::string note = "orvane-widgets: no container for app group " + s.group().id + ": " +
                           (s.root() / s.group().id).string() +
                           " is not a folder, so the widgets show no records";
  // `readsTheStore` is false for commands that answer without records. They must stay silent about
  // the container, even for a widget that complains when asked for a snapshot.
  struct Case {
    std::vector<std::string> command;
    bool readsTheStore;
  };
  const Case cases[] = {
      {{"list"}, false},
      {{"placeholder", "AgentStatusWidget"}, false},
      {{"snapshot", "AgentStatusWidget"}, true},
      {{"timeline", "NewsDigestWidget"}, true},
      {{"view", "CustomizableWidget", "--family", "systemSmall"}, true},
      {{"view", "CustomizableWidget", "--family", "systemSmall", "--entry", "placeholder"}, false},
      {{"tap", "AgentStatusWidget", "--family", "systemSmall", "--at", "1,1"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command.front());
    const HostRun run = runHostProgram(plus(globals, c.command));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(run.out.empty());
    if (!c.readsTheStore) {
      EXPECT_EQ(run.err, "");
      continue;
    }
    EXPECT_EQ(run.err.rfind(note, 0), 0u) << run.err;
    // One newline in all, so neither a second note nor a wrapped one gets through.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with(" (see orvane-widgets check)\n")) << run.err;
  }
  // The container is now there but holds no records, and the note goes away: it is about the
  // folder, not about having nothing to show.
  s.makeContainer();
  EXPECT_EQ(runHostProgram(plus(globals, {"snapshot", "AgentStatusWidget"})).err, "");
}

// The gallery writes files and prints nothing, so it is held apart: the same pages with its global
// options on either side, the same notes when verbose, and the missing-container note once.
TEST(CommandLine, TheGalleryTakesTheGlobalOptionsOnEitherSideAndTellsWhatItSkipped) {
  TempStore s;
  orvane::testing::writeSkippingStore(s);
  const std::vector<std::string> globals = hostArguments(s, kNow);
  // A file that cannot be opened reads as an empty string here, which is why the first page is
  // asserted not to be empty before the two are compared.
  const auto page = [](const std::filesystem::path& folder) {
    std::ifstream in(folder / "index.html", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Both folders stand beside the store root, not in it, so the pages of the first run are not
  // part of what the second one reads.
  const std::filesystem::path before = s.root().parent_path() / "before";
  const std::filesystem::path after = s.root().parent_path() / "after";
  const HostRun first = runHostProgram(plus(globals, {"gallery", "--out", before.string()}));
  const HostRun second =
      runHostProgram(plus({"gallery", "--out", after.string(), "--verbose"}, globals));
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(second.exitStatus, 0) << second.err;
  ASSERT_FALSE(page(before).empty());
  // Compared without masking ids, so the page must come out the same to the byte on every run.
  EXPECT_EQ(page(after), page(before));
  EXPECT_EQ(second.err.rfind("orvane-widgets: app group " + s.group().id + ", store root " +
                                 s.root().string() + " (found), container ",
                             0),
            0u)
      << second.err;
  // Looked for one by one, so neither their order nor their number is checked here.
  for (const char* skipped :
       {"orvane-widgets: skipped AIFeed/bad.json: isFavorite: expected boolean, found string\n",
        "orvane-widgets: skipped ToDo/p.json: items[0].status: ",
        "orvane-widgets: skipped preferences key favoritePipelines: [0]: expected object"}) {
    EXPECT_NE(second.err.find(skipped), std::string::npos) << skipped << "\n" << second.err;
  }

  TempStore empty;  // no container
  const HostRun missing = runHostProgram(
      plus(hostArguments(empty, kNow), {"gallery", "--out", (empty.root() / "g").string()}));
  EXPECT_EQ(missing.exitStatus, 0) << missing.err;
  EXPECT_EQ(missing.err.rfind("orvane-widgets: no container for app group " + empty.group().id +
                                  ": " + (empty.root() / empty.group().id).string(),
                              0),
            0u)
      << missing.err;
  EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
}

TEST(CommandLine, TheMissingContainerNoteSaysWhatMayBeMeant) {
  TempStore s;
  s.makeContainer();
  struct Case {
    const char* what;
    std::vector<std::string> globals;
    std::string hint;
  };
  // The first swaps two letters of the group, so the hint names the container that is there. The
  // second makes the program look for the group's folder inside the container itself. The third
  // names a root that was never made.
  const Case cases[] = {
      {"a misspelt app group",
       {"--store", s.root().string(), "--app-group", "group.tset"},
       "; the store root holds " + s.group().id + " (see"},
      {"the container named as the store",
       {"--store", s.container().string(), "--app-group", s.group().id},
       "; " + s.container().string() +
           " looks like a container itself: --store names the folder that holds the containers"},
      {"a store root that is not there",
       {"--store", (s.root() / "nowhere").string(), "--app-group", s.group().id},
       "; the store root " + (s.root() / "nowhere").string() + " does not exist"},
  };
  s.writeSuite({});  // Library/Preferences in the container
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // These options carry no --now, so the snapshot is of the real time; only the status and the
    // note are checked, not the output.
    const HostRun run = runHostProgram(plus(c.globals, {"snapshot", "AgentStatusWidget"}));
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace orvane::host
