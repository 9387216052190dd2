// The widgets' fixed phrases go through the installed catalogues; without a translation the key
// shows. Phrases whose wording follows a count take the catalogue's plural form for it.
#include <gtest/gtest.h>

#include "support/message_catalogue_file.hpp"
#include "support/shipped_catalogues.hpp"
#include "timelines/news_digest.hpp"
#include "tree_query.hpp"
#include "view_fixture.hpp"
#include "views/localization.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using namespace testing;
using catalogue::WidgetFamily;
using orvane::testing::catalogueHeader;
using orvane::testing::CatalogueMessage;
using orvane::testing::messageCatalogueBytes;
using orvane::testing::pluralMessage;

// The expression's value is the index of the form to use, with a comparison giving 0 or 1. For a
// count of 0 the German rule gives 1, the plural, and the French one 0, the singular.
constexpr const char* kGermanRule = "nplurals=2; plural=(n != 1);";
constexpr const char* kFrenchRule = "nplurals=2; plural=(n > 1);";

// Catalogues are added in the order given, and for a message found in several the earlier one
// wins. EXPECT is used because ASSERT cannot stand in a function that returns a value.
Translations translationsOf(const std::vector<std::vector<CatalogueMessage>>& catalogues) {
  Translations t;
  for (const auto& messages : catalogues) {
    EXPECT_TRUE(t.addMessageCatalogue(messageCatalogueBytes(messages)));
  }
  return t;
}

// Installs translations for one test and puts back none afterwards.
class Translated : public ::testing::Test {
 protected:
  void install(const std::vector<std::vector<CatalogueMessage>>& catalogues) {
    installTranslations(translationsOf(catalogues));
  }
  // The installed set is shared by the whole process, so without this reset a later test such as
  // Untranslated would see this test's phrases.
  ~Translated() override { installTranslations(Translations{}); }

  // Finds the badge by its key, since the shown text changes with the translation. The pointer
  // leads into root_, so it holds until the next call replaces that tree; it is null when there is
  // no such text.
  const Node* sourceBadge(int64_t count) {
    timelines::NewsDigestEntry e;
    e.headline = "H";
    e.sourceCount = count;
    root_ = NewsDigestWidgetView(e, fixture_.env(WidgetFamily::systemMedium));
    return textWithKey(root_, "%lld source%@");
  }

  ViewFixture fixture_;
  Node root_;
};

TEST(Untranslated, KeysShowAsWrittenAndTheSourceCountKeepsItsEnglishPlural) {
  ViewFixture fixture;
  const Node root = FeedHighlightsWidgetView(timelines::FeedHighlightEntry{kNow, {}, {}},
                                             fixture.env(WidgetFamily::systemMedium));
  EXPECT_NE(textShowing(root, "No recent updates"), nullptr);
  const Translations none;
  // Without a catalogue, format() returns the key for either count, and the plural comes from the
  // ending the caller passes: "" for 1 and "s" for 2.
  EXPECT_EQ(interpolate(none.format("%lld source%@", 1), {int64_t{1}, std::string("")}),
            "1 source");
  EXPECT_EQ(interpolate(none.format("%lld source%@", 2), {int64_t{2}, std::string("s")}),
            "2 sources");
}

TEST_F(Translated, AFixedPhraseShowsItsTranslationAndKeepsItsKey) {
  install({{catalogueHeader(kGermanRule),
            {"No recent updates", "Keine neuen Meldungen"},
            {"AI Feed", "KI-Feed"}}});
  const Node root = FeedHighlightsWidgetView(timelines::FeedHighlightEntry{kNow, {}, {}},
                                             fixture_.env(WidgetFamily::systemLarge));
  const Node* message = textShowing(root, "Keine neuen Meldungen");
  ASSERT_NE(message, nullptr);
  // The key survives translation, which is what lets textWithKey find a text in any language.
  EXPECT_EQ(as<Text>(*message).key, "No recent updates");
  EXPECT_FALSE(as<Text>(*message).verbatim);
  // The catalogue does hold "AI Feed", so a header that was looked up would show "KI-Feed" and
  // fail here.
  EXPECT_NE(textShowing(root, "AI Feed"), nullptr) << "header titles are never looked up";
}

struct CountCase {
  std::string rule;
  int64_t count;
  std::string shown;
};

// GoogleTest prints a parameter with this operator when a test fails; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const CountCase& c) {
  return os << c.rule << " " << c.count;
}

// Translated already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class SourceCount : public Translated, public ::testing::WithParamInterface<CountCase> {};

TEST_P(SourceCount, TakesThePluralFormOfTheCatalogueForTheCount) {
  const CountCase& c = GetParam();
  // These forms have no %@. The view still passes an English ending, and interpolate drops an
  // argument that no placeholder takes.
  install(
      {{catalogueHeader(c.rule), pluralMessage("%lld source%@", {"%lld Quelle", "%lld Quellen"})}});
  const Node* badge = sourceBadge(c.count);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(as<Text>(*badge).text, c.shown) << "the English ending is left out";
  EXPECT_EQ(as<Text>(*badge).key, "%lld source%@");
}

// In the last row, 11 fails the first test because 11%100 is 11, and the second because 11%10 is
// 1, so the rule gives form 2. The message has just forms 0 and 1, so its first form is shown: "11
// Quelle".
INSTANTIATE_TEST_SUITE_P(
    Rules, SourceCount,
    ::testing::Values(CountCase{kGermanRule, 1, "1 Quelle"}, CountCase{kGermanRule, 2, "2 Quellen"},
                      CountCase{kGermanRule, 21, "21 Quellen"},
                      // French counts 0 and 1 as one; the badge shows from 1 up
                      CountCase{kFrenchRule, 1, "1 Quelle"}, CountCase{kFrenchRule, 2, "2 Quellen"},
                      // three forms, the last for 5 to 20 and for 11 to 14
                      CountCase{"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
                                "n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
                                11, "11 Quelle"}));

TEST_F(Translated, ATranslationThatKeepsTheEndingGetsTheEnglishOne) {
  // This message keeps %@, so the "s" passed for a count of 3 lands behind "Quelle".
  install({{catalogueHeader(kGermanRule), {"%lld source%@", "%lld Quelle%@"}}});
  const Node* badge = sourceBadge(3);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(as<Text>(*badge).text, "3 Quelles");
}

TEST_F(Translated, AMessageTheFirstCatalogueLacksComesFromTheNextWithItsOwnRule) {
  install({{catalogueHeader(kGermanRule), {"No digests yet", "Noch kein Überblick"}},
           {catalogueHeader(kFrenchRule),
            {"No digests yet", "Aucune revue"},
            pluralMessage("%lld source%@", {"%lld source", "%lld sources"})}});
  const Translations& t = activeTranslations();
  EXPECT_EQ(t.format("No digests yet"), "Noch kein Überblick");
  // The rule belongs to the catalogue that holds the message: the German one, although installed
  // first, would have picked form 1 for 0 and given "%lld sources".
  EXPECT_EQ(t.format("%lld source%@", 0), "%lld source") << "French: 0 takes the singular";
  EXPECT_EQ(t.format("%lld source%@", 2), "%lld sources");
  EXPECT_EQ(t.format("Key Findings"), "Key Findings");
}

TEST(Translations, AFormPastTheMessagesFormsFallsBackToItsFirst) {
  // With plural=n the count is itself the index: 1 picks "b", while 2 is allowed by nplurals=3 but
  // lies past the two forms given.
  const Translations t =
      translationsOf({{catalogueHeader("nplurals=3; plural=n;"), pluralMessage("k", {"a", "b"})}});
  EXPECT_EQ(t.format("k", 1), "b");
  EXPECT_EQ(t.format("k", 2), "a");
  EXPECT_EQ(t.format("k"), "a");
}

struct Filling {
  std::string format;
  std::vector<LocalizedArgument> args;
  std::string shown;
};

class Interpolation : public ::testing::TestWithParam<Filling> {};

TEST_P(Interpolation, EachPlaceholderTakesTheNextArgumentOfItsKind) {
  const Filling& f = GetParam();
  EXPECT_EQ(interpolate(f.format, f.args), f.shown) << f.format;
}

// Arguments are matched by kind, not by position: in "%@ / %lld" the string goes to %@ although
// the integer comes first in the list. A placeholder with no argument of its kind left stays as
// written, as do unknown sequences such as %d, and %% becomes one percent sign.
INSTANTIATE_TEST_SUITE_P(
    Formats, Interpolation,
    ::testing::Values(
        Filling{"%lld source%@", {int64_t{2}, std::string("s")}, "2 sources"},
        Filling{"%lld Quellen", {int64_t{2}, std::string("s")}, "2 Quellen"},
        Filling{"%@ / %lld", {int64_t{7}, std::string("x")}, "x / 7"},
        Filling{"%lld%%", {int64_t{-5}}, "-5%"},
        Filling{"%lld\u00a0%%", {int64_t{42}}, "42\u00a0%"},
        Filling{"\u00ab\u202f%@\u202f\u00bb", {std::string("Hi")}, "\u00ab\u202fHi\u202f\u00bb"},
        Filling{"%lld %lld", {int64_t{1}}, "1 %lld"},  // no second integer
        Filling{"%@", {int64_t{1}}, "%@"},             // none of its kind
        Filling{"100%", {}, "100%"}, Filling{"%d %s", {int64_t{1}}, "%d %s"}));

// The placeholders of a format, in order: "%lld", "%@" (and "%%", a literal percent sign); any
// other "%" sequence shows as "?".
std::vector<std::string> placeholders(std::string_view format) {
  std::vector<std::string> out;
  // The body moves i past what it read, so the loop has no step of its own. For "%lld source%@" it
  // reads "%lld" at 0, goes on from 4, reads "%@" at 11 and finds nothing from 13.
  for (std::size_t i = format.find('%'); i != std::string_view::npos; i = format.find('%', i)) {
    const std::string_view rest = format.substr(i);
    // The empty entry marks the end of the candidates and must stay last. It is tested before
    // starts_with, which is true for an empty prefix and would leave i where it is, looping
    // forever.
    for (std::string_view p : {"%%", "%lld", "%@", ""}) {
      if (p.empty()) {
        out.push_back("?");
        i += 1;
      } else if (rest.starts_with(p)) {
        out.emplace_back(p);
        i += p.size();
      } else {
        continue;
      }
      break;
    }
  }
  return out;
}

class ShippedCatalogue : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedCatalogue, EveryFormKeepsTheKeysPlaceholdersAndEveryPluralHasTheRulesForms) {
  const std::string bytes = orvane::testing::shippedCatalogue(GetParam());
  const auto catalogue = readMessageCatalogue(bytes);
  ASSERT_TRUE(catalogue.has_value()) << GetParam();
  const auto rule = PluralForms::fromHeader(catalogue->header);
  EXPECT_NE(catalogue->header.find("Plural-Forms:"), std::string::npos);
  EXPECT_GE(catalogue->messages.size(), 20u) << "a complete catalogue";
  for (const auto& [key, forms] : catalogue->messages) {
    std::vector<std::string> expected = placeholders(key);
    // The source count is named besides the size test because a language whose rule has a single
    // form gives it one form too, and it is still a plural.
    if (forms.size() > 1 || key == "%lld source%@") {
      // The count's own wording replaces the English ending.
      std::erase(expected, "%@");
      EXPECT_EQ(forms.size(), rule.forms()) << key;
    }
    for (const std::string& form : forms) {
      // The lists are compared in order, so a translation may not swap two different placeholders.
      EXPECT_EQ(placeholders(form), expected)
          << GetParam() << ": \"" << key << "\" as \"" << form << "\"";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedCatalogue,
                         ::testing::ValuesIn(orvane::testing::shippedLanguages()));

}  // namespace
}  // namespace orvane::views
