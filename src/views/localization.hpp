#pragma once
// Localized texts: a key is looked up in the message catalogue of the person's language and shown
// as written when the catalogue has no translation for it (or there is no catalogue). A key may
// interpolate 64-bit integers ("%lld") and strings ("%@"); "%%" is a literal percent sign.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "views/message_catalogue.hpp"
#include "views/plural_forms.hpp"

namespace orvane::views {

using LocalizedArgument = std::variant<int64_t, std::string>;

// The catalogues of the person's languages, in order of preference. A key is looked up in each
// in turn, as gettext does: a message one catalogue lacks may come from the next.
class Translations {
 public:
  // No catalogue: every key shows as written.
  Translations() = default;
  // Adds a compiled catalogue, looked in after those added before it; false (and nothing added)
  // when the bytes are not a catalogue.
  bool addMessageCatalogue(std::string_view bytes);
  bool empty() const { return catalogues_.empty(); }

  // The format to show for a key: its translation (the first form of one with plural forms), or
  // the key itself.
  std::string_view format(std::string_view key) const;
  // The format for a key whose wording follows a count: the plural form for `count` by the rule of
  // the catalogue that translates it (as gettext's ngettext picks it, with the key as both
  // singular and plural), or the key.
  std::string_view format(std::string_view key, int64_t count) const;

 private:
  struct Catalogue {
    MessageCatalogue messages;
    PluralForms plural;
  };
  // The first catalogue that translates `key`, and the translation's forms; none when none does.
  std::pair<const Catalogue*, const std::vector<std::string>*> find(std::string_view key) const;

  std::vector<Catalogue> catalogues_;
};

// The translations views look keys up in: none until the host installs a catalogue's, before any
// view is built.
const Translations& activeTranslations();
void installTranslations(Translations translations);

// Fills a format's placeholders: each "%lld" takes the next integer argument and each "%@" the
// next string argument, so a translation may leave one out or change their order. A placeholder
// without an argument of its kind is left as written.
std::string interpolate(std::string_view format, const std::vector<LocalizedArgument>& args);

}  // namespace orvane::views
