// The host's own words in the person's language: the help of the program and its commands, and
// the usage errors, come from the same catalogues as the widgets' texts; what is printed for
// programs (check --json) is the same in every language.
#include <gtest/gtest.h>

#include "support/run_host.hpp"
#include "support/shipped_catalogues.hpp"
#include "support/shipped_translations.hpp"
#include "support/temp_store.hpp"
#include "views/localization.hpp"

namespace orvane::host {
namespace {

using orvane::testing::hostArguments;
using orvane::testing::runHostProgram;
using orvane::testing::TempStore;

constexpr const char* kNow = "2026-03-01T08:15:00Z";

std::string filled(const views::Translations& t, std::string_view key,
                   const std::vector<std::string>& words) {
  std::vector<views::LocalizedArgument> args(words.begin(), words.end());
  return views::interpolate(t.format(key), args);
}

struct Said {
  std::vector<std::string> words;
  int exitStatus;
  bool onStandardError;
  // English texts the output shows translated (and not in English).
  std::vector<std::string> texts;
};

std::ostream& operator<<(std::ostream& os, const Said& s) {
  for (const auto& w : s.words) os << w << " ";
  return os;
}

class InLanguage : public ::testing::TestWithParam<std::tuple<std::string, Said>> {};

TEST_P(InLanguage, TheHostSaysItInTheirLanguage) {
  const auto& [language, said] = GetParam();
  const auto t = orvane::testing::shippedTranslations(language);
  const auto result = runHostProgram(said.words, {"LANGUAGE=" + language});
  EXPECT_EQ(result.exitStatus, said.exitStatus) << result.err;
  const std::string& shown = said.onStandardError ? result.err : result.out;
  EXPECT_TRUE((said.onStandardError ? result.out : result.err).empty());
  for (const std::string& english : said.texts) {
    const std::string translated(t.format(english));
    EXPECT_NE(translated, english) << "the catalogue translates it";
    EXPECT_NE(shown.find(translated), std::string::npos) << translated << "\n" << shown;
    EXPECT_EQ(shown.find(english), std::string::npos) << english << "\n" << shown;
  }
}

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
};

INSTANTIATE_TEST_SUITE_P(
    ShippedLanguages, InLanguage,
    ::testing::Combine(::testing::ValuesIn(orvane::testing::shippedLanguages()),
                       ::testing::ValuesIn(kSaid)));

class UsageErrorIn : public ::testing::TestWithParam<std::string> {};

// A usage error is one line in the language, naming what was wrong, and still exits 2.
TEST_P(UsageErrorIn, NamesTheMistakeAndExitsTwo) {
  const auto t = orvane::testing::shippedTranslations(GetParam());
  const auto result = runHostProgram({"--now"}, {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.err, "orvane-widgets: " + filled(t, "%@ needs a value", {"--now"}) +
                            filled(t, " (see %@ --help)", {"orvane-widgets"}) + "\n");
  const auto unknown = runHostProgram({"bogus"}, {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(unknown.exitStatus, 2);
  const std::string prefix = filled(t, "unknown command '%@'; expected %@", {"bogus", "list"});
  EXPECT_EQ(unknown.err.rfind("orvane-widgets: " + prefix, 0), 0u) << unknown.err;
  const auto kind =
      runHostProgram({"view", "Nope", "--family", "systemSmall"}, {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(kind.exitStatus, 2);
  const std::string kindPrefix =
      filled(t, "unknown widget kind '%@'; expected one of: %@", {"Nope", "AgentStatusWidget"});
  EXPECT_EQ(kind.err.rfind("orvane-widgets: " + kindPrefix, 0), 0u) << kind.err;
  EXPECT_NE(kind.err.find(filled(t, " (see %@ --help)", {"orvane-widgets view"})),
            std::string::npos)
      << kind.err;
}

TEST_P(UsageErrorIn, CheckJsonIsTheSameInEveryLanguage) {
  TempStore store;
  store.makeContainer();
  const auto english = runHostProgram(hostArguments(store, kNow, {"check", "--json"}));
  const auto translated =
      runHostProgram(hostArguments(store, kNow, {"check", "--json"}), {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(translated.exitStatus, english.exitStatus);
  EXPECT_EQ(translated.out, english.out);
  EXPECT_FALSE(english.out.empty());
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, UsageErrorIn,
                         ::testing::ValuesIn(orvane::testing::shippedLanguages()));

}  // namespace
}  // namespace orvane::host
