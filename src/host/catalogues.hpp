#pragma once
// The message catalogues of the person's language: found in a locale folder laid out as gettext
// lays it out, <folder>/<locale>/LC_MESSAGES/orvane-widgets.mo, and installed for the views.
#include <filesystem>
#include <string>
#include <vector>

#include "host/message_locales.hpp"
#include "views/localization.hpp"

namespace orvane::host {

// The catalogues' name (gettext's text domain).
inline constexpr const char* kTextDomain = "orvane-widgets";

// Every catalogue that can be read for `locales`, in the order gettext looks in them: each locale
// in turn, under each of its folder names, most specific first. Empty when there is none.
views::Translations findTranslations(const std::filesystem::path& localeFolder,
                                     const std::vector<std::string>& locales);

// Installs the translations of the language that `variables` choose, from the locale folder at
// `fromProgram` relative to the running program's own folder. Without a catalogue for any of the
// languages the texts stay untranslated. Reads nothing when no language is chosen.
void useInstalledTranslations(const std::filesystem::path& fromProgram,
                              const LocaleVariables& variables = LocaleVariables::ofProcess());

// The language tag of the translations installed (the locale of the first catalogue read, as
// "de" or "pt-BR"), or "en" when none are.
std::string installedLanguage();

// The tag of a locale name: its language and territory ("de_AT.UTF-8@euro" gives "de-AT").
std::string languageTag(std::string_view locale);

}  // namespace orvane::host
