/*
 * Turns the environment's locale settings into names to look up, in two steps. First the variables
 * yield an ordered list of locale names; then each name is split into its parts and expanded into
 * folder names, from the most specific to the bare language. Both steps work on text alone and
 * look at no folder, so a name in the result need not exist.
 */
#include "host/message_locales.hpp"

#include <cstdlib>

namespace orvane::host {
namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// An empty variable counts as unset. The pointer leads into the caller's own value, so it is good
// for as long as that value lives.
const std::string* firstSet(std::initializer_list<const std::optional<std::string>*> values) {
  for (const auto* v : values) {
    if (*v && !(*v)->empty()) return &**v;
  }
  return nullptr;
}

bool isC(std::string_view name) {
  return name == "C" || name == "POSIX";
}

// The names end up as folder names, so one that could lead to another folder is refused.
bool isOneComponent(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// gettext's normalised codeset: letters in lower case and digits, nothing else; "iso" before a
// codeset of digits only.
std::string normalizedCodeset(std::string_view codeset) {
  std::string out;
  bool digitsOnly = true;
  for (char c : codeset) {
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
      digitsOnly = false;
    } else if (c >= 'a' && c <= 'z') {
      out.push_back(c);
      digitsOnly = false;
    } else if (c >= '0' && c <= '9') {
      out.push_back(c);
    }
  }
  // Punctuation is dropped without ending the digits-only case: "UTF-8" gives "utf8", while
  // "8859-1" gives "iso88591".
  return digitsOnly ? "iso" + out : out;
}

}  // namespace

// The values are matched to the fields by position, so this order must follow the declaration.
LocaleVariables LocaleVariables::ofProcess() {
  return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

std::vector<std::string> messageLocales(const LocaleVariables& v) {
  const std::string* locale = firstSet({&v.lcAll, &v.lcMessages, &v.lang});
  if (locale && isC(*locale)) return {};
  std::vector<std::string> names;
  if (v.language && !v.language->empty()) {
    std::string_view list = *v.language;
    while (!list.empty()) {
      const std::string_view name = list.substr(0, list.find(':'));
      // Removes the name and its colon. The last name has no colon, and the minimum keeps the cut
      // within the text: for "fr" it is 2, not 3.
      list.remove_prefix(std::min(list.size(), name.size() + 1));
      if (isC(name)) break;
      if (isOneComponent(name)) names.emplace_back(name);
    }
  } else if (locale && isOneComponent(*locale)) {
    // Used only without LANGUAGE. When LANGUAGE is set but all its names are skipped, the list
    // stays empty and the locale is not tried instead.
    names.push_back(*locale);
  }
  return names;
}

std::vector<std::string> catalogueFolderNames(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  enum : int { kNormalizedCodeset = 1, kCodeset = 2, kTerritory = 4, kModifier = 8 };
  const std::size_t languageEnd = locale.find_first_of("_.@");
  if (languageEnd == 0) return {std::string(locale)};  // no language: taken as it is
  std::string_view language = locale.substr(0, languageEnd), territory, codeset, modifier;
  std::string normalized;
  int parts = 0;
  std::string_view rest = languageEnd == std::string_view::npos ? "" : locale.substr(languageEnd);
  if (rest.starts_with('_')) {
    const auto end = rest.find_first_of(".@");
    // When no later part follows, `end` is npos and is passed on as the length, which takes
    // everything to the end of the text.
    territory = rest.substr(1, end == std::string_view::npos ? end : end - 1);
    rest = end == std::string_view::npos ? "" : rest.substr(end);
    if (!territory.empty()) parts |= kTerritory;
  }
  if (rest.starts_with('.')) {
    const auto end = rest.find('@');
    codeset = rest.substr(1, end == std::string_view::npos ? end : end - 1);
    rest = end == std::string_view::npos ? "" : rest.substr(end);
    if (!codeset.empty()) {
      parts |= kCodeset;
      normalized = normalizedCodeset(codeset);
      // A codeset already in normal form, such as "utf8", sets no second bit; otherwise the same
      // folder name would be listed twice.
      if (normalized != codeset) parts |= kNormalizedCodeset;
    }
  }
  if (rest.starts_with('@')) {
    modifier = rest.substr(1);
    if (!modifier.empty()) parts |= kModifier;
  }
  std::vector<std::string> names;
  // Counting down gives the order, as a more important part has a higher bit. For "de_DE.UTF-8"
  // `parts` is 7: 7 is skipped for holding both codesets, 6 gives de_DE.UTF-8, 5 de_DE.utf8, 4
  // de_DE, 3 is skipped, 2 gives de.UTF-8, 1 de.utf8 and 0 de.
  for (int combination = parts; combination >= 0; --combination) {
    // Leaves out combinations that need a part this locale name does not have.
    if ((combination & ~parts) != 0) continue;
    if ((combination & kCodeset) && (combination & kNormalizedCodeset)) continue;
    std::string name(language);
    if (combination & kTerritory) name.append("_").append(territory);
    if (combination & kCodeset) name.append(".").append(codeset);
    if (combination & kNormalizedCodeset) name.append(".").append(normalized);
    if (combination & kModifier) name.append("@").append(modifier);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace orvane::host
