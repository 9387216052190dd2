// The page in the person's language: `serve` started with LANGUAGE or LANG serves its page with
// that language in `lang` and, in its messages, every page text translated; without a catalogue
// for the language, English and no messages. Also the page's texts as the page's files mark them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "http_client.hpp"
#include "serve_run.hpp"
#include "serve_store.hpp"
#include "web/page_files.hpp"
#include "web/page_messages.hpp"

namespace orvane::testing {
namespace {

struct Language {
  std::string name;
  std::vector<std::string> environment;
  std::string lang;
  std::string galleryButton;  // what "Hide gallery" reads as; empty: not translated
};

class PageLanguage : public ::testing::TestWithParam<Language> {};

TEST_P(PageLanguage, IsTheHostsWithEveryPageTextTranslated) {
  TempStore store;
  fillServeStore(store);
  ServeRun run(store, {}, GetParam().environment);
  const auto page = httpRequest(run.port(), "GET", "/");
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<html lang=\"" + GetParam().lang + "\">"), std::string::npos)
      << page.body.substr(0, 200);
  static const std::regex script(
      R"re(<script type="application/json" id="orvane-messages">([^<]*)</script>)re");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(page.body, found, script));
  const std::string messages = found[1].str();
  const auto texts = web::pageTexts(web::page_files::kIndexHtml, web::page_files::kPageJs);
  simdjson::dom::parser parser;
  simdjson::dom::object table = parser.parse(messages).get_object();
  if (GetParam().galleryButton.empty()) {
    EXPECT_EQ(table.size(), 0u) << messages;
    return;
  }
  EXPECT_EQ(std::string_view(table["Hide gallery"].get_string().value()), GetParam().galleryButton);
  for (const std::string& text : texts) {
    // Texts that read the same in a language ("{0}, {1}") need no entry.
    std::string_view translated;
    if (table[text].get_string().get(translated)) {
      EXPECT_TRUE(text.find_first_not_of("{}0123456789,: ") == std::string::npos ||
                  text == "widget")
          << "untranslated: " << text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PageLanguage,
    ::testing::Values(Language{"german", {"LANGUAGE=de"}, "de", "Galerie ausblenden"},
                      Language{"french_locale", {"LANG=fr_FR.UTF-8"}, "fr", "Masquer la galerie"},
                      Language{
                          "spanish_after_italian", {"LANGUAGE=it:es"}, "es", "Ocultar la galería"},
                      Language{"c_locale", {"LANGUAGE=de", "LC_ALL=C"}, "en", ""},
                      Language{"none", {}, "en", ""}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(PageTexts, AreTheMarkedTextsOfThePagesFilesEachOnce) {
  const auto texts = web::pageTexts(
      R"(<title data-t>Orvane widgets</title><p class="x" data-t>Hi &lt;</p>)"
      R"(<section aria-label="Notices" data-t-label="Notices"><p data-t>Orvane widgets</p>)",
      R"(t("Add {0}", name); t('Move \'{0}\''); notat("x"); t( "Add {0}"))");
  EXPECT_EQ(texts, (std::vector<std::string>{"Orvane widgets", "Hi &lt;", "Notices", "Add {0}",
                                             "Move '{0}'"}));
  views::Translations none;
  EXPECT_EQ(web::pageMessagesJson(texts, none), "{}");
}

}  // namespace
}  // namespace orvane::testing
