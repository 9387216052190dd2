/*
 * Searches the locale folders for catalogues, installs what it finds and remembers the language.
 * The search leaves the first usable folder name in gFirstRead, which useInstalledTranslations
 * turns into the tag kept for installedLanguage. Both are plain globals without a lock, and each
 * new search clears gFirstRead.
 */
#include "host/catalogues.hpp"

#include <algorithm>
#include <set>

#include "host/program_folder.hpp"
#include "store/files.hpp"

namespace orvane::host {

namespace {
std::string gInstalledLanguage = "en";
std::string gFirstRead;  // the folder name of the first catalogue findTranslations read
}  // namespace

std::string languageTag(std::string_view locale) {
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  std::string tag(name);
  std::replace(tag.begin(), tag.end(), '_', '-');
  // An empty name, or one that is only a suffix such as ".UTF-8", gives "en".
  return tag.empty() ? "en" : tag;
}

std::string installedLanguage() {
  return gInstalledLanguage;
}

views::Translations findTranslations(const std::filesystem::path& localeFolder,
                                     const std::vector<std::string>& locales) {
  gFirstRead.clear();
  const std::string file = std::string(kTextDomain) + ".mo";
  views::Translations out;
  std::set<std::string> read;
  for (const std::string& locale : locales) {
    for (const std::string& name : catalogueFolderNames(locale)) {
      if (!read.insert(name).second) continue;  // "de:de_DE" reads de once
      if (const auto bytes = store::readFileData(localeFolder / name / "LC_MESSAGES" / file)) {
        // Only a catalogue that was accepted names the language; an unreadable or refused file
        // leaves that to a later one.
        if (out.addMessageCatalogue(*bytes) && gFirstRead.empty()) gFirstRead = name;
      }
    }
  }
  return out;
}

void useInstalledTranslations(const std::filesystem::path& fromProgram,
                              const LocaleVariables& variables) {
  const std::vector<std::string> locales = messageLocales(variables);
  if (locales.empty()) return;
  const auto folder = programFolder();
  if (!folder) return;
  auto translations = findTranslations((*folder / fromProgram).lexically_normal(), locales);
  if (translations.empty()) return;
  // Reached only with translations in hand, so each early return above leaves the language as it
  // was.
  gInstalledLanguage = languageTag(gFirstRead);
  views::installTranslations(std::move(translations));
}

}  // namespace orvane::host
