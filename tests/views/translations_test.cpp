// The widgets' fixed phrases go through the translation table; without an entry the key shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "timelines/news_digest.hpp"
#include "tree_query.hpp"
#include "view_fixture.hpp"
#include "views/localization.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using namespace testing;
using catalogue::WidgetFamily;

// Installs a table for one test and puts the built-in one back afterwards.
class Translated : public ::testing::Test {
 protected:
  void install(std::string_view json) {
    auto table = Translations::fromJSON(json);
    ASSERT_TRUE(table.has_value());
    installTranslations(std::move(*table));
  }
  ~Translated() override { installTranslations(builtInTranslations()); }
  ViewFixture fixture_;
};

TEST(ShippedTranslations, TheTableInResourcesIsAValidTable) {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/resources/translations.json");
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  EXPECT_TRUE(Translations::fromJSON(text.str()).has_value());
}

TEST(ShippedTranslations, KeysShowAsWrittenWithTheBuiltInTable) {
  ViewFixture fixture;
  const Node root = FeedHighlightsWidgetView(timelines::FeedHighlightEntry{kNow, {}, {}},
                                             fixture.env(WidgetFamily::systemMedium));
  EXPECT_NE(textShowing(root, "No recent updates"), nullptr);
}

TEST_F(Translated, AFixedPhraseShowsItsTranslationAndKeepsItsKey) {
  install(R"({"No recent updates": "Keine neuen Meldungen"})");
  const Node root = FeedHighlightsWidgetView(timelines::FeedHighlightEntry{kNow, {}, {}},
                                             fixture_.env(WidgetFamily::systemLarge));
  const Node* message = textShowing(root, "Keine neuen Meldungen");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(as<Text>(*message).key, "No recent updates");
  EXPECT_NE(textShowing(root, "AI Feed"), nullptr) << "header titles are never looked up";
}

TEST_F(Translated, InterpolatedArgumentsFillTheTranslatedFormat) {
  install(R"({"%lld source%@": "%lld Quelle%@", "AI Feed": "KI", "News Digest": "Nachrichten"})");
  timelines::NewsDigestEntry e;
  e.headline = "H";
  e.sourceCount = 3;
  const Node root = NewsDigestWidgetView(e, fixture_.env(WidgetFamily::systemMedium));
  const Node* badge = textShowing(root, "3 Quelles");
  ASSERT_NE(badge, nullptr) << "the arguments are the count and the plural ending";
  EXPECT_EQ(as<Text>(*badge).key, "%lld source%@");
  EXPECT_NE(textShowing(root, "News Digest"), nullptr) << "the header title is verbatim";
}

}  // namespace
}  // namespace orvane::views
