#pragma once
// Which languages' message catalogues a run looks for, chosen from the environment the way
// gettext chooses them for messages:
//
// - the messages' locale is the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty;
// - when it is "C" or "POSIX", nothing is translated (so `LC_ALL=C` gives the untranslated
//   texts whatever LANGUAGE says);
// - otherwise LANGUAGE, when set and not empty, lists the languages in order of preference,
//   separated by colons ("de_AT:de:fr"); without it the locale's own language is used.
//
// One thing differs from glibc, on purpose: glibc also ignores LANGUAGE when the locale could not
// be set up (it was never generated on this system, or none is set at all), because its lookup
// follows the locale in effect rather than the variables. Catalogues are read here without the
// C library's locales, so `LANGUAGE=de` and `LANG=de_DE.UTF-8` give German on a system with no
// German locale generated. Locale aliases ("german") are not read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::host {

struct LocaleVariables {
  std::optional<std::string> language, lcAll, lcMessages, lang;
  // LANGUAGE, LC_ALL, LC_MESSAGES and LANG of this process.
  static LocaleVariables ofProcess();
};

// The locale names whose catalogues are tried, in order. A "C" or "POSIX" entry of LANGUAGE ends
// the list (what follows it is never reached: the untranslated texts are shown first). Names that
// are not a single path component ("", ".", "..", or with a "/") are skipped.
std::vector<std::string> messageLocales(const LocaleVariables& variables);

// The folder names under which one locale name's catalogue is looked for, most specific first,
// in gettext's order: "de_DE.UTF-8@euro" gives de_DE.UTF-8@euro, de_DE.utf8@euro, de_DE@euro,
// de.UTF-8@euro, de.utf8@euro, de@euro, de_DE.UTF-8, de_DE.utf8, de_DE, de.UTF-8, de.utf8, de.
// The normalised codeset is the codeset's letters in lower case and its digits ("iso" first when
// it is all digits).
std::vector<std::string> catalogueFolderNames(std::string_view locale);

}  // namespace orvane::host
