/*
 * Finds the message catalogues for the chosen locales and hands them to the views, keeping the
 * lookup order and trying each folder name once.
 */
#include "host/catalogues.hpp"

#include <set>

#include "host/program_folder.hpp"
#include "store/files.hpp"

namespace orvane::host {

views::Translations findTranslations(const std::filesystem::path& localeFolder,
                                     const std::vector<std::string>& locales) {
  const std::string file = std::string(kTextDomain) + ".mo";
  views::Translations out;
  std::set<std::string> read;
  for (const std::string& locale : locales) {
    for (const std::string& name : catalogueFolderNames(locale)) {
      if (!read.insert(name).second) continue;  // "de:de_DE" reads de once
      // A file that cannot be read is passed over, so a later folder name can still contribute.
      if (const auto bytes = store::readFileData(localeFolder / name / "LC_MESSAGES" / file)) {
        out.addMessageCatalogue(*bytes);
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
  // Normalising works on the text of the path alone: "/opt/app/bin" with "../share/locale" becomes
  // "/opt/app/share/locale".
  auto translations = findTranslations((*folder / fromProgram).lexically_normal(), locales);
  if (!translations.empty()) views::installTranslations(std::move(translations));
}

}  // namespace orvane::host
