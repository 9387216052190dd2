// Plural rules read and evaluated as gettext does, checked against glibc's own ngettext.
#include "views/plural_forms.hpp"

#include <gtest/gtest.h>
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/message_catalogue_file.hpp"
#include "views/localization.hpp"

namespace orvane::views {
namespace {

using orvane::testing::catalogueHeader;
using orvane::testing::messageCatalogueBytes;
using orvane::testing::pluralMessage;

// The name is also used as the gtest case name and in the gettext domain, so it has to be unique
// and made of letters, digits or underscores.
struct Rule {
  std::string name;
  std::string pluralForms;  // the header's value
};

// Rules from real catalogues: one form, two (German, French), and the long ones with ranges,
// remainders and nested choices.
const std::vector<Rule> kRules = {
    {"Japanese", "nplurals=1; plural=0;"},
    {"German", "nplurals=2; plural=(n != 1);"},
    {"French", "nplurals=2; plural=(n > 1);"},
    {"Russian",
     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
     "n%100>=20) ? 1 : 2);"},
    {"Czech", "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;"},
    {"Irish", "nplurals=5; plural=n==1 ? 0 : n==2 ? 1 : (n>2 && n<7) ? 2 :(n>6 && n<11) ? 3 : 4;"},
    {"Slovenian",
     "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);"},
    {"Arabic",
     "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : "
     "n%100>=11 ? 4 : 5;"},
    {"Latvian", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);"},
    {"Precedence", "nplurals=4; plural=!n + 2 * (n % 3) - n / 5 * 0 || 0 ? 3 - !(n-1) : 0;"},
};

// Makes gtest print a rule by its name when a case fails.
std::ostream& operator<<(std::ostream& os, const Rule& r) {
  return os << r.name;
}

// 0 to 1000 takes in every remainder by 10 and by 100 that the rules ask about. The larger values
// repeat the awkward endings: in the Russian rule 1011 ends in 11 and gets form 2, while 1021 gets
// form 0. The last is the largest 32-bit number.
std::vector<uint64_t> counts() {
  std::vector<uint64_t> out;
  for (uint64_t n = 0; n <= 1000; ++n) out.push_back(n);
  for (uint64_t n : {1001u, 1011u, 1021u, 100001u, 1000000u, 4294967295u}) out.push_back(n);
  return out;
}

// The form's text, as the test catalogue spells it.
std::string formText(std::size_t i) {
  return "form" + std::to_string(i);
}

// glibc's gettext, pointed at a catalogue written to a temporary locale folder. It translates only
// in a locale other than "C": C.UTF-8 is built into glibc, and with it LANGUAGE chooses the folder.
class GlibcCatalogue {
 public:
  GlibcCatalogue(const std::string& domain, const std::string& bytes) : domain_(domain) {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/orvane-plural-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::create_directories(folder_ / "xx" / "LC_MESSAGES");
    // gettext looks for folder/language/LC_MESSAGES/domain.mo, and the "xx" here must match
    // LANGUAGE below. The stream is a temporary, so the file is flushed and closed at the end of
    // this statement, before any lookup reads it.
    std::ofstream(folder_ / "xx" / "LC_MESSAGES" / (domain + ".mo"), std::ios::binary) << bytes;
    bindtextdomain(domain.c_str(), folder_.c_str());
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
    usable_ = setlocale(LC_ALL, "C.UTF-8") != nullptr;
    // The locale and the environment belong to the whole process, so two of these objects must not
    // be alive at once: the first to be destroyed would switch the other off.
    setenv("LANGUAGE", "xx", 1);
  }
  ~GlibcCatalogue() {
    unsetenv("LANGUAGE");
    setlocale(LC_ALL, "C");
    std::filesystem::remove_all(folder_);
  }
  bool usable() const { return usable_; }
  std::string ngettext(const char* key, uint64_t n) const {
    // The key is passed as both singular and plural. If glibc finds no translation it returns the
    // key itself, which matches none of the "form0", "form1" texts, so a failed lookup shows up as
    // a failed comparison.
    return dngettext(domain_.c_str(), key, key, static_cast<unsigned long>(n));
  }

 private:
  std::string domain_;
  std::filesystem::path folder_;
  bool usable_ = false;
};

class RealRules : public ::testing::TestWithParam<Rule> {};

// One set of catalogue bytes goes both to Translations and to glibc. Form i is spelled "form" and
// i, so the text that comes back tells which form was picked. Each count then compares glibc with
// the parsed rule and with the complete lookup.
TEST_P(RealRules, PickTheFormGlibcPicksForEveryCount) {
  const Rule& rule = GetParam();
  const auto forms = PluralForms::fromHeader("Plural-Forms: " + rule.pluralForms + "\n");
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < forms.forms(); ++i) texts.push_back(formText(i));
  const std::string bytes = messageCatalogueBytes(
      {catalogueHeader(rule.pluralForms), pluralMessage("%lld file%@", texts)});
  Translations ours;
  ASSERT_TRUE(ours.addMessageCatalogue(bytes));

  // The process id and the rule's name give each catalogue its own domain, so a catalogue glibc
  // has already loaded for one rule cannot answer for another.
  GlibcCatalogue glibc("orvane-plural-" + std::to_string(::getpid()) + "-" + rule.name, bytes);
  if (!glibc.usable()) GTEST_SKIP() << "the C.UTF-8 locale is not available";
  for (const uint64_t n : counts()) {
    const std::string expected = glibc.ngettext("%lld file%@", n);
    ASSERT_EQ(expected, formText(forms.formFor(n))) << rule.name << ", n = " << n;
    // The forms contain no placeholders, so format() has nothing to fill in and its result can be
    // compared directly.
    ASSERT_EQ(ours.format("%lld file%@", static_cast<int64_t>(n)), expected) << "n = " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogues, RealRules, ::testing::ValuesIn(kRules),
                         [](const auto& p) { return p.param.name; });

// forms is how many forms the catalogue claims to have, n the count, and form the index expected
// back.
struct Evaluation {
  std::string expression;
  uint64_t forms;
  uint64_t n;
  std::size_t form;
};

class Evaluates : public ::testing::TestWithParam<Evaluation> {};

TEST_P(Evaluates, ToTheFormItNames) {
  const Evaluation& e = GetParam();
  const auto rule = PluralForms::parse(e.expression, e.forms);
  ASSERT_TRUE(rule.has_value()) << e.expression;
  EXPECT_EQ(rule->formFor(e.n), e.form) << e.expression << " at n = " << e.n;
}

// The grouping cases give another answer when grouped wrongly. 1 - 2 + 2 is 1 from the left, but 1
// - 4 wraps and falls back to 0; 8 / 2 / 2 is 2, but 8 / 1 is past the three forms. !n + 1 at 0 is
// 1 + 1 = 2, not !(0 + 1) = 0. The last number is 2 to the 64th plus 1, which wraps to 1.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Evaluates,
    ::testing::Values(
        Evaluation{"n", 3, 2, 2}, Evaluation{"n", 3, 3, 0},  // at or past the forms: the first
        Evaluation{"n / 0", 2, 5, 0}, Evaluation{"n % (n - n)", 2, 5, 0},  // division by zero
        Evaluation{"n - 1", 2, 0, 0},  // unsigned: 0 - 1 wraps far past the forms
        Evaluation{"1 - 2 + 2", 2, 0, 1}, Evaluation{"8 / 2 / 2", 3, 0, 2},  // left to right
        Evaluation{"1 ? 0 : 1 ? 1 : 0", 2, 0, 0}, Evaluation{"0 ? 0 : 1 ? 1 : 0", 2, 0, 1},
        Evaluation{"n == 2 || 1 && 0", 2, 2, 1},             // && before ||
        Evaluation{"!n + 1", 3, 0, 2},                       // ! before +
        Evaluation{"1 < 2 == 1", 2, 0, 1},                   // < before ==
        Evaluation{"n > 1 ? 1 : 0;", 2, 2, 1},               // the ';' ends it
        Evaluation{"\t( n != 1 )\nrest", 2, 1, 0},           // so does a line break
        Evaluation{"18446744073709551617 == 1", 2, 0, 1}));  // numbers wrap as unsigned long

class Rejects : public ::testing::TestWithParam<std::string> {};

// Trailing text is an error unless a ';' or a line break comes before it, hence "n)", "n1" and "n
// n".
TEST_P(Rejects, WhatIsNotAnExpression) {
  EXPECT_FALSE(PluralForms::parse(GetParam(), 2).has_value()) << GetParam();
}

// The operators are only the ones gettext's rules use, so a single '=', '&' or '|' and a leading
// minus are refused. The last case is well formed but nested 5000 deep, and it must be refused
// rather than followed down.
INSTANTIATE_TEST_SUITE_P(Malformed, Rejects,
                         ::testing::Values("", ";", "n +", "(n", "n)", "n == ", "n = 1", "n & 1",
                                           "n | 1", "n1", "!= n", "n ? 1", "n ? 1 : ", "x", "-1",
                                           "n n",
                                           std::string(5000, '(') + "n" + std::string(5000, ')')));

// The fallback is the English rule, n != 1, with two forms: 1 gives form 0, while 0 and 7 give
// form 1. It replaces both halves together: a header with nplurals=3 and no usable rule still ends
// up with 2 forms, never 3.
TEST(PluralHeader, WithoutARuleOrWithOneThatCannotBeReadTheEnglishRuleHolds) {
  for (const std::string header :
       {"", "Plural-Forms: nplurals=3;\n", "Plural-Forms: plural=n%10;\n",
        "Plural-Forms: nplurals=x; plural=n;\n", "Plural-Forms: nplurals=3; plural=n +;\n"}) {
    const auto rule = PluralForms::fromHeader(header);
    EXPECT_EQ(rule.forms(), 2u) << header;
    EXPECT_EQ(rule.formFor(1), 0u) << header;
    EXPECT_EQ(rule.formFor(0), 1u) << header;
    EXPECT_EQ(rule.formFor(7), 1u) << header;
  }
}

// The space after "nplurals=" is allowed. 5 % 3 = 2 shows that the first rule is used, since the
// later "plural=0" would give form 0.
TEST(PluralHeader, TakesTheFirstNumberOfFormsAndTheFirstRuleAnywhereInTheHeader) {
  const auto rule = PluralForms::fromHeader(
      "Project-Id-Version: x\nPlural-Forms: nplurals= 3; plural=n%3;\nX-Other: plural=0;\n");
  EXPECT_EQ(rule.forms(), 3u);
  EXPECT_EQ(rule.formFor(5), 2u);
}

}  // namespace
}  // namespace orvane::views
