// Which catalogues a run reads: the languages the environment chooses, each locale name's
// folders in gettext's order, and the catalogues found in a locale folder.
#include "host/message_locales.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/catalogues.hpp"
#include "support/message_catalogue_file.hpp"
#include "support/temp_store.hpp"

namespace orvane::host {
namespace {

using orvane::testing::catalogueHeader;
using orvane::testing::messageCatalogueBytes;

// One environment and the locale names it must give, in the order they are tried.
struct Choice {
  std::string what;
  // Filled by position in the table: LANGUAGE, LC_ALL, LC_MESSAGES, LANG. An entry put in the
  // wrong place tests another variable without any compile error.
  LocaleVariables variables;
  std::vector<std::string> locales;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its description.
std::ostream& operator<<(std::ostream& os, const Choice& c) {
  return os << c.what;
}

class Chooses : public ::testing::TestWithParam<Choice> {};

// An empty expected list means that no catalogue is looked for and the texts stay untranslated.
TEST_P(Chooses, TheLocalesGettextWouldTry) {
  EXPECT_EQ(messageLocales(GetParam().variables), GetParam().locales);
}

// LANGUAGE gives the list, but the locale (LC_ALL, else LC_MESSAGES, else LANG) can switch it off:
// "de" with LC_ALL=C gives nothing, while C.UTF-8 leaves it working. In "../../tmp:de/x:.:..:es"
// the first four entries contain a slash or are dot names, so "es" alone remains.
INSTANTIATE_TEST_SUITE_P(
    Environments, Chooses,
    ::testing::Values(
        Choice{"nothing set", {}, {}},
        Choice{"LANG alone", {{}, {}, {}, "fr_FR.UTF-8"}, {"fr_FR.UTF-8"}},
        Choice{"LC_MESSAGES over LANG", {{}, {}, "es_ES", "fr_FR"}, {"es_ES"}},
        Choice{"LC_ALL over both", {{}, "de_AT", "es_ES", "fr_FR"}, {"de_AT"}},
        Choice{"empty variables count as unset", {"", "", "", "es"}, {"es"}},
        Choice{"LANGUAGE over the locale", {"de:fr", {}, {}, "es_ES.UTF-8"}, {"de", "fr"}},
        Choice{"LANGUAGE with no locale set", {"de", {}, {}, {}}, {"de"}},
        Choice{"LANGUAGE in C.UTF-8", {"de", {}, {}, "C.UTF-8"}, {"de"}},
        Choice{"the C locale translates nothing", {"de", "C", {}, "de_DE"}, {}},
        Choice{"nor does POSIX", {"de", {}, "POSIX", {}}, {}},
        Choice{"C in LANGUAGE ends the list", {"fr:C:de", {}, {}, {}}, {"fr"}},
        Choice{"empty entries are skipped", {"::de::", {}, {}, {}}, {"de"}},
        Choice{"names that are not one folder are skipped",
               {"../../tmp:de/x:.:..:es", {}, {}, {}},
               {"es"}},
        Choice{"a locale that is not one folder", {{}, {}, {}, "../fr"}, {}}));

// A locale name and the folder names to try for it, most specific first.
struct Folders {
  std::string locale;
  std::vector<std::string> names;
};

class FolderNames : public ::testing::TestWithParam<Folders> {};

// The comparison covers order as well as content, since the first folder that translates a message
// wins.
TEST_P(FolderNames, GoFromTheMostSpecificToTheLanguage) {
  EXPECT_EQ(catalogueFolderNames(GetParam().locale), GetParam().names) << GetParam().locale;
}

// The long case has 12 names: with and without @euro, times de_DE and de, times three codeset
// forms (as written, normalised, none). The modifier is dropped last, so all six @euro names come
// first. Normalising lowers the letters and removes punctuation, and a codeset of digits gets
// "iso" in front: 8859-5 becomes iso88595.
INSTANTIATE_TEST_SUITE_P(
    Locales, FolderNames,
    ::testing::Values(Folders{"de", {"de"}}, Folders{"de_DE", {"de_DE", "de"}},
                      Folders{"de_DE.UTF-8@euro",
                              {"de_DE.UTF-8@euro", "de_DE.utf8@euro", "de_DE@euro", "de.UTF-8@euro",
                               "de.utf8@euro", "de@euro", "de_DE.UTF-8", "de_DE.utf8", "de_DE",
                               "de.UTF-8", "de.utf8", "de"}},
                      Folders{"fr.utf8", {"fr.utf8", "fr"}},  // already normalised: tried once
                      Folders{"ru_RU.8859-5",
                              {"ru_RU.8859-5", "ru_RU.iso88595", "ru_RU", "ru.8859-5",
                               "ru.iso88595", "ru"}},
                      Folders{"sr@latin", {"sr@latin", "sr"}}, Folders{"de_", {"de"}},
                      Folders{"_DE", {"_DE"}}));  // no language: taken as it is

// A locale folder with catalogues for some languages.
class LocaleFolder : public ::testing::Test {
 protected:
  // Builds the layout gettext uses, folder/LC_MESSAGES/domain.mo, with orvane-widgets as the
  // domain.
  void write(const std::string& folder, const std::string& bytes) {
    const auto dir = store_.root() / "locale" / folder / "LC_MESSAGES";
    std::filesystem::create_directories(dir);
    // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before a test reads the folder.
    std::ofstream(dir / "orvane-widgets.mo", std::ios::binary) << bytes;
  }
  std::filesystem::path folder() const { return store_.root() / "locale"; }
  orvane::testing::TempStore store_;
};

TEST_F(LocaleFolder, EachMessageComesFromTheFirstCatalogueThatTranslatesIt) {
  // de_AT translates one message of the three used here, which leaves gaps for the catalogues
  // after it to fill.
  write("de_AT",
        messageCatalogueBytes({catalogueHeader(""), {"All caught up!", "Alles erledigt!"}}));
  write("de", messageCatalogueBytes({catalogueHeader(""),
                                     {"All caught up!", "Fertig!"},
                                     {"No favorites yet", "Noch keine Favoriten"}}));
  // French also translates "No favorites yet", so the test can tell whether German is really asked
  // first.
  write("fr", messageCatalogueBytes({catalogueHeader(""),
                                     {"Key Findings", "Points clés"},
                                     {"No favorites yet", "Aucun favori"}}));
  // de_AT.UTF-8 has no folder of that exact name; its shorter forms de_AT and de are both found
  // and both used, ahead of fr.
  const auto t = findTranslations(folder(), {"de_AT.UTF-8", "fr"});
  EXPECT_EQ(t.format("All caught up!"), "Alles erledigt!");
  EXPECT_EQ(t.format("No favorites yet"), "Noch keine Favoriten") << "from de, after de_AT";
  EXPECT_EQ(t.format("Key Findings"), "Points clés") << "from the next language";
  // A message that none of the catalogues has comes back as its own key.
  EXPECT_EQ(t.format("No digests yet"), "No digests yet");
}

TEST_F(LocaleFolder, ACatalogueThatCannotBeReadIsPassedOver) {
  write("de", "not a catalogue");
  // A folder stands where the catalogue file should be, so the path exists but cannot be read as a
  // file.
  std::filesystem::create_directories(folder() / "es" / "LC_MESSAGES" / "orvane-widgets.mo");
  // This catalogue has no header entry, and its message is found all the same.
  write("fr", messageCatalogueBytes({{"Key Findings", "Points clés"}}));
  const auto t = findTranslations(folder(), {"de", "es", "fr"});
  EXPECT_FALSE(t.empty());
  EXPECT_EQ(t.format("Key Findings"), "Points clés");
  // Two unreadable catalogues and one absent language leave an empty set of translations, not an
  // error.
  EXPECT_TRUE(findTranslations(folder(), {"de", "es", "it"}).empty());
}

}  // namespace
}  // namespace orvane::host
