#pragma once
// Localized texts: a key is looked up in the translation table and shown as written when there
// is no translation. A key may interpolate 64-bit integers ("%lld") and strings ("%@"); "%%" is a
// literal percent sign.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace orvane::views {

using LocalizedArgument = std::variant<int64_t, std::string>;

class Translations {
 public:
  // A JSON object whose members map keys to translated formats; none when it is not one.
  static std::optional<Translations> fromJSON(std::string_view text);
  // The format to show for a key: its translation, or the key itself.
  std::string_view format(std::string_view key) const;

 private:
  std::unordered_map<std::string, std::string> table_;
};

// The table views look keys up in: the built-in table until the host installs another, before
// any view is built.
const Translations& activeTranslations();
void installTranslations(Translations table);

// The table that ships with the extension (resources/translations.json, compiled in); empty when
// that file is not a valid table.
Translations builtInTranslations();

// Fills a format's placeholders with the arguments in order. A placeholder without an argument,
// or of the other kind, is left as written.
std::string interpolate(std::string_view format, const std::vector<LocalizedArgument>& args);

}  // namespace orvane::views
