// The host's own words in the person's language: the help of the program and its commands, and
// the usage errors, come from the same catalogues as the widgets' texts; what is printed for
// programs (check --json) is the same in every language.
#include <gtest/gtest.h>

#include <functional>

#include "support/help_text.hpp"
#include "support/run_host.hpp"
#include "support/shipped_catalogues.hpp"
#include "support/shipped_translations.hpp"
#include "support/temp_store.hpp"
#include "views/localization.hpp"

namespace orvane::host {
namespace {

using orvane::testing::filled;
using orvane::testing::hostArguments;
using orvane::testing::runHostProgram;
using orvane::testing::TempStore;

// Two tables drive most of these tests: one pairs command lines with English texts their output
// contains, the other pairs mistaken commands with a function that builds the expected message.
// The English texts are the keys into the language's catalogue, and the translation found there is
// looked for in what the host prints. A text without a translation would come back in English and
// match an untranslated host, so the table tests also require the two to differ. Help exits with 0
// and usage errors with 2.
constexpr const char* kNow = "2026-03-01T08:15:00Z";

// One command line and what it must print. The texts are catalogue keys, so they have to match the
// English source exactly, placeholders and punctuation included.
struct Said {
  std::vector<std::string> words;
  int exitStatus;
  // Chooses the stream that is searched; the other one must stay empty.
  bool onStandardError;
  // English texts the output shows translated (and not in English).
  std::vector<std::string> texts;
};

// GoogleTest uses this to show the parameter in its messages; without it a failure would print the
// struct as raw bytes.
std::ostream& operator<<(std::ostream& os, const Said& s) {
  for (const auto& w : s.words) os << w << " ";
  return os;
}

class InLanguage : public ::testing::TestWithParam<std::tuple<std::string, Said>> {};

// Help is wrapped to the terminal's width, so a long text may be spread over several lines. The
// output is unwrapped before the search, which lets each translation be found in one piece.
TEST_P(InLanguage, TheHostSaysItInTheirLanguage) {
  const auto& [language, said] = GetParam();
  const auto t = orvane::testing::shippedTranslations(language);
  const auto result = runHostProgram(said.words, {"LANGUAGE=" + language});
  EXPECT_EQ(result.exitStatus, said.exitStatus) << result.err;
  const std::string shown =
      orvane::testing::unwrapped(said.onStandardError ? result.err : result.out);
  EXPECT_TRUE((said.onStandardError ? result.out : result.err).empty());
  for (const std::string& english : said.texts) {
    const std::string translated(t.format(english));
    // Without this a missing translation would show up below as a confusing pair of results: the
    // text found as expected, and the same text found as forbidden English.
    EXPECT_NE(translated, english) << "the catalogue translates it";
    EXPECT_NE(shown.find(translated), std::string::npos) << translated << "\n" << shown;
    EXPECT_EQ(shown.find(english), std::string::npos) << english << "\n" << shown;
  }
}

// A text belongs here only if each shipped language translates it to something different, and if
// its English form does not occur elsewhere in the translated output. The entry for "bogus" looks
// just for " or ", the word that joins the last of the expected names.
const Said kSaid[] = {
    {{"--help"},
     0,
     false,
     {"Usage", "Global options (before or after the command)", "Subcommands",
      "Print this help message and exit", "Print the bundle: the six widget definitions",
      "Draw a widget's view to a PNG, SVG or PDF file"}},
    {{"check", "--help"},
     0,
     false,
     {"Usage", "Print the report as one JSON document",
      "Fix the clock for the whole run (RFC 3339)"}},
    {{"view", "--help"},
     0,
     false,
     {"Widget kind, as `list` shows it", "systemSmall, systemMedium or systemLarge", "Positionals",
      "REQUIRED"}},
    {{"bogus"}, 2, true, {" or "}},
    {{"render", "--help"},
     0,
     false,
     {"Pixels per point in PNG files (default: 2)", "a number from 0.25 to 8",
      "The file to write; - for standard output",
      "png, svg or pdf (default: the output file's extension; png for a name without one and for "
      "-o -)"}},
    {{"tap", "--help"},
     0,
     false,
     {"The point tapped: X,Y in points from the widget's top-left corner, within the widget",
      "Which entry to show (default: snapshot)"}},
    {{"gallery", "--help"}, 0, false, {"The folder to write the pictures and index.html to"}},
    {{"serve", "--help"},
     0,
     false,
     {"TCP port on 127.0.0.1 (default: 7391; 0 lets the system choose)",
      "The placements file (default: "
      "${XDG_CONFIG_HOME:-$HOME/.config}/orvane-widgets/layout.json)",
      "The program that opens the links of taps, run as PROGRAM URL (default: xdg-open)",
      "Also keep DIR/ID.png (2 pixels per point) current for every placed widget",
      "With --now: the clock starts there and runs R times real speed, R being a number above 0 "
      "and at most 100000 (default: 1)"}},
    {{"desktop", "--help"},
     0,
     false,
     {"TCP port on 127.0.0.1 (default: 7391; 0 lets the system choose)",
      "With --now: the clock starts there and runs R times real speed, R being a number above 0 "
      "and at most 100000 (default: 1)"}},
};

// Pairs each language with each of the nine entries, so two languages would give 18 tests.
INSTANTIATE_TEST_SUITE_P(
    ShippedLanguages, InLanguage,
    ::testing::Combine(::testing::ValuesIn(orvane::testing::shippedLanguages()),
                       ::testing::ValuesIn(kSaid)));

// The parameter is the language alone; the three tests of this suite choose their own command
// lines.
class UsageErrorIn : public ::testing::TestWithParam<std::string> {};

// A usage error is one line in the language, naming what was wrong, and still exits 2.
TEST_P(UsageErrorIn, NamesTheMistakeAndExitsTwo) {
  const auto t = orvane::testing::shippedTranslations(GetParam());
  // The option is the last word, so nothing is left to be its value.
  const auto result = runHostProgram({"--now"}, {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.err, "orvane-widgets: " + filled(t, "%@ needs a value", {"--now"}) +
                            filled(t, " (see %@ --help)", {"orvane-widgets"}) + "\n");
  const auto unknown = runHostProgram({"bogus"}, {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(unknown.exitStatus, 2);
  // The second placeholder takes the whole list of commands, but here it is filled with the first
  // name alone. The result is the beginning of the real message, which holds only while
  // translations keep the list at the end.
  const std::string prefix = filled(t, "unknown command '%@'; expected %@", {"bogus", "list"});
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the message begins with the prefix.
  EXPECT_EQ(unknown.err.rfind("orvane-widgets: " + prefix, 0), 0u) << unknown.err;
  const auto kind =
      runHostProgram({"view", "Nope", "--family", "systemSmall"}, {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(kind.exitStatus, 2);
  // Works as the prefix above: AgentStatusWidget is the first of the kinds listed, and the rest of
  // the list is not compared.
  const std::string kindPrefix =
      filled(t, "unknown widget kind '%@'; expected one of: %@", {"Nope", "AgentStatusWidget"});
  EXPECT_EQ(kind.err.rfind("orvane-widgets: " + kindPrefix, 0), 0u) << kind.err;
  // Once a command is known, the hint names that command's help instead of the program's.
  EXPECT_NE(kind.err.find(filled(t, " (see %@ --help)", {"orvane-widgets view"})),
            std::string::npos)
      << kind.err;
}

// A mistake in a command's words, and the last line it makes the host say on standard error.
struct Mistake {
  std::vector<std::string> words;
  // Builds the message without the program's name and the line end. It is a function because it is
  // called twice, with the language's texts and with the untranslated ones.
  std::function<std::string(const views::Translations&)> said;
  // Turned off for the mistake that consists of leaving --now out.
  bool fixedClock = true;  // run with the global --now
};

// For "render" in English this gives " (see orvane-widgets render --help)", with the leading space
// that separates it from the message.
std::string seeHelpOf(const views::Translations& t, const std::string& command) {
  return filled(t, " (see %@ --help)", {"orvane-widgets " + command});
}

// The table is built at the first call and lives until the program ends, so the reference stays
// valid. Some messages start with the command's name and others, such as those for --at and
// --clock-rate, do not; each expected text follows what its command prints.
const std::vector<Mistake>& mistakes() {
  static const std::vector<Mistake> kMistakes = {
      {{"render", "AgentStatusWidget", "--family", "systemSmall"},
       [](const views::Translations& t) {
         return "render: " + filled(t, "%@ is required", {"--output"}) + seeHelpOf(t, "render");
       }},
      {{"render", "AgentStatusWidget", "--family", "systemSmall", "-o", "x.png", "--scale", "9"},
       [](const views::Translations& t) {
         // A scale of 9 is above the limit of 8. The option's name stands before the reason and is
         // not part of the translated text.
         return "render: --scale: " +
                std::string(t.format("the scale must be a number from 0.25 to 8")) +
                seeHelpOf(t, "render");
       }},
      {{"view", "AgentStatusWidget", "--family", "systemSmall", "--entry", "latest"},
       [](const views::Translations& t) {
         // The list is put together from untranslated values and the translated " or ", then goes
         // into the outer message as one argument.
         const std::string allowed =
             "placeholder, snapshot" + std::string(t.format(" or ")) + "timeline";
         return "view: --entry: " + filled(t, "'%@' is not %@", {"latest", allowed}) +
                seeHelpOf(t, "view");
       }},
      {{"tap", "AgentStatusWidget", "--family", "systemSmall", "--at", "middle"},
       [](const views::Translations& t) {
         return filled(t, "--at '%@' is not a point; expected X,Y in points, for example 40,60",
                       {"middle"}) +
                seeHelpOf(t, "tap");
       }},
      {{"serve", "--port", "many"},
       [](const views::Translations& t) {
         return "serve: " + filled(t, "'%@' is not a value %@ takes", {"many", "--port"}) +
                seeHelpOf(t, "serve");
       }},
      {{"serve", "--clock-rate", "2", "--port", "0"},
       [](const views::Translations& t) {
         // The port of 0 is a valid value, which leaves the missing --now as the one mistake.
         return std::string(t.format(
                    "--clock-rate needs the global --now, the moment the clock starts at")) +
                seeHelpOf(t, "serve");
       },
       false},
  };
  return kMistakes;
}

// Each of a command's usage errors is said in the language, and still exits 2.
TEST_P(UsageErrorIn, ACommandsMistakesAreToldInTheLanguage) {
  const auto t = orvane::testing::shippedTranslations(GetParam());
  TempStore store;
  store.makeContainer();
  for (const Mistake& m : mistakes()) {
    // The store option is written out by hand for the runs without a clock, because hostArguments
    // takes the time as well.
    std::vector<std::string> words{"--store", store.root().string()};
    words.insert(words.end(), m.words.begin(), m.words.end());
    const auto result = runHostProgram(m.fixedClock ? hostArguments(store, kNow, m.words) : words,
                                       {"LANGUAGE=" + GetParam()});
    // Names the table entry in a failure, since one test goes through the whole table.
    SCOPED_TRACE(m.words.front() + " " + m.words.back());
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    const std::string expected = "orvane-widgets: " + m.said(t) + "\n";
    // A shorter output would make the subtraction below wrap around and substr throw, so the test
    // stops here with the output shown.
    ASSERT_GE(result.err.size(), expected.size()) << result.err;
    // Only the end is compared, which leaves room for other notes on standard error before the
    // usage error.
    EXPECT_EQ(result.err.substr(result.err.size() - expected.size()), expected);
    // A default Translations has no catalogue behind it, so the same function gives the English
    // message.
    const std::string english = "orvane-widgets: " + m.said(views::Translations()) + "\n";
    EXPECT_NE(expected, english) << "the catalogue translates it";
  }
}

TEST_P(UsageErrorIn, CheckJsonIsTheSameInEveryLanguage) {
  TempStore store;
  store.makeContainer();
  const auto english = runHostProgram(hostArguments(store, kNow, {"check", "--json"}));
  const auto translated =
      runHostProgram(hostArguments(store, kNow, {"check", "--json"}), {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(translated.exitStatus, english.exitStatus);
  EXPECT_EQ(translated.out, english.out);
  // Two empty reports would be equal too, so the English one must have content.
  EXPECT_FALSE(english.out.empty());
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, UsageErrorIn,
                         ::testing::ValuesIn(orvane::testing::shippedLanguages()));

}  // namespace
}  // namespace orvane::host
