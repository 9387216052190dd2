// The programs in the person's language: the build tree's own catalogues, chosen from LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG, in `view`, `list` and in what the drawing program writes.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// The fixture runs a command on a store that has a container but no records, and parses the JSON
// it prints. One group of tests varies the environment and checks which language the empty feed's
// message appears in; the others compare the widget list in English and German and look for French
// in a drawn gallery. Expected texts come from the shipped catalogues, looked up by their English
// keys. Each run replaces the parsed document and raw text of the one before, so results needed
// later must be copied first.
constexpr const char* kNow = "2026-03-01T08:15:00Z";

class InTheirLanguage : public ::testing::Test {
 protected:
  InTheirLanguage() { store_.makeContainer(); }

  // The printed JSON of a command run with these environment entries.
  simdjson::dom::element run(const std::vector<std::string>& command,
                             const std::vector<std::string>& environment) {
    const auto result = runHostProgram(hostArguments(store_, kNow, command), environment);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // The text is kept in the fixture so that a test can use the raw output as well as the parsed
    // tree.
    out_ = result.out;
    simdjson::dom::element root;
    // The element refers to memory owned by the parser, so it is valid only until the next run
    // parses with the same parser.
    EXPECT_EQ(parser_.parse(out_).get(root), simdjson::SUCCESS) << out_;
    return root;
  }

  // The empty feed's message node, wherever it is in the tree.
  std::pair<std::string, std::string> feedMessage(const std::vector<std::string>& environment) {
    const auto root =
        run({"view", "FeedHighlightsWidget", "--family", "systemMedium"}, environment);
    std::pair<std::string, std::string> found;
    // A std::function is used because the lambda has to call itself for the children.
    std::function<void(simdjson::dom::element)> walk = [&](simdjson::dom::element n) {
      std::string_view key;
      // Nodes without a key give an error code here and are passed over, but their children are
      // still visited.
      if (n["key"].get_string().get(key) == simdjson::SUCCESS && key == "No recent updates") {
        // Both strings are copied, since they must outlast the parsed document. If no node
        // matches, the pair stays empty and the caller's check of the key fails.
        found = {std::string(key), std::string(std::string_view(n["text"].get_string()))};
        EXPECT_FALSE(bool(n["verbatim"].get_bool()));
      }
      simdjson::dom::array children;
      if (n["children"].get_array().get(children) == simdjson::SUCCESS) {
        for (auto c : children) walk(c);
      }
    };
    walk(root);
    return found;
  }

  TempStore store_;
  simdjson::dom::parser parser_;
  std::string out_;
};

// A set of variables and the language that must win among them.
struct Environment {
  std::vector<std::string> variables;
  std::string language;  // whose texts show; empty: the untranslated ones
};

// Lets GoogleTest name the variables of a failing case.
std::ostream& operator<<(std::ostream& os, const Environment& e) {
  for (const auto& v : e.variables) os << v << " ";
  return os;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ChosenLanguage : public InTheirLanguage, public ::testing::WithParamInterface<Environment> {};

// The key must stay English while the text follows the environment. With LANGUAGE=it:es_MX:fr
// Spanish is expected: "it" is passed over, es_MX falls back to es, and fr is not reached.
// LC_ALL=C gives the untranslated text even when LANGUAGE names German.
TEST_P(ChosenLanguage, ViewShowsItsTextsAndKeepsTheKeys) {
  const Environment& e = GetParam();
  const auto [key, text] = feedMessage(e.variables);
  EXPECT_EQ(key, "No recent updates");
  const std::string expected =
      e.language.empty()
          ? key
          : std::string(orvane::testing::shippedTranslations(e.language).format(key));
  EXPECT_EQ(text, expected);
  if (!e.language.empty()) {
    EXPECT_NE(text, key) << "the catalogue translates it";
  }
}

// No locale but C and C.UTF-8 is generated where the tests run: the catalogues do not need one.
INSTANTIATE_TEST_SUITE_P(
    Environments, ChosenLanguage,
    ::testing::Values(Environment{{}, ""}, Environment{{"LANGUAGE=de"}, "de"},
                      Environment{{"LANG=fr_FR.UTF-8"}, "fr"},
                      Environment{{"LC_MESSAGES=es_ES.UTF-8", "LANG=de_DE.UTF-8"}, "es"},
                      Environment{{"LANGUAGE=it:es_MX:fr", "LANG=C.UTF-8"}, "es"},
                      Environment{{"LANGUAGE=de", "LC_ALL=C"}, ""},
                      Environment{{"LANGUAGE=en:de"}, "de"}));  // no English catalogue: next one

TEST_F(InTheirLanguage, ListShowsTheTranslatedDisplayNamesAndDescriptions) {
  const auto de = orvane::testing::shippedTranslations("de");
  // The comma runs the command first, drops the parsed element and then copies the raw text, which
  // the next run overwrites.
  const std::string english = (run({"list"}, {}), out_);
  const std::string german = (run({"list"}, {"LANGUAGE=de"}), out_);
  // Each parser holds one document at a time, and both lists are needed side by side.
  simdjson::dom::parser englishParser, germanParser;
  const auto inEnglish = englishParser.parse(english).get_array();
  const auto inGerman = germanParser.parse(german).get_array();
  // The size is settled before the loop reads six entries by index.
  ASSERT_EQ(inGerman.size(), 6u);
  ASSERT_EQ(inEnglish.size(), 6u);
  EXPECT_EQ(std::string_view(inEnglish.at(0)["displayName"].get_string()), "Agent Status");
  for (std::size_t i = 0; i < 6; ++i) {
    const auto e = inEnglish.at(i), g = inGerman.at(i);
    for (const char* field : {"displayName", "description"}) {
      const std::string_view original = e[field].get_string(), shown = g[field].get_string();
      EXPECT_EQ(shown, de.format(original)) << field << " of " << i;
    }
    // Descriptions must differ from the English, but display names need not: a name may be the
    // same in both languages.
    EXPECT_NE(std::string_view(g["description"].get_string()),
              std::string_view(e["description"].get_string()));
    // The kind identifies the widget on the command line, so it must not be translated.
    EXPECT_EQ(std::string_view(g["kind"].get_string()), std::string_view(e["kind"].get_string()));
    // The configuration's title, for the widgets configured by an intent.
    std::string_view title;
    // For a widget without an intent the failed lookup carries through to the end of the chain,
    // and the block is skipped.
    if (e["intent"]["title"].get_string().get(title) == simdjson::SUCCESS) {
      EXPECT_EQ(title, "Configuration");
      EXPECT_EQ(std::string_view(g["intent"]["title"].get_string()), de.format(title));
      EXPECT_NE(de.format(title), title) << "the catalogue translates it";
      EXPECT_EQ(std::string_view(g["intent"]["type"].get_string()), "ConfigurationAppIntent");
    }
  }
}

// The French name is looked for in the written page, so this covers the way from the catalogue
// through the drawing to the file.
TEST_F(InTheirLanguage, TheDrawingProgramFindsTheCataloguesFromItsOwnFolder) {
  // The pictures go into the store's temporary folder, apart from the source and build trees.
  const auto out = store_.root() / "gallery";
  const auto result = runHostProgram(
      hostArguments(store_, kNow, {"gallery", "--out", out.string()}), {"LANGUAGE=fr"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  std::ifstream in(out / "index.html");
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_NE(page.str().find(
                std::string(orvane::testing::shippedTranslations("fr").format("Agent Status"))),
            std::string::npos)
      << "the picture's text names the widget in French";
}

}  // namespace
}  // namespace orvane::host
