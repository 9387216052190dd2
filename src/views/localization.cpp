/*
 * Holds the process's one set of translations, finds the format for a key in it and fills in the
 * arguments. Lookups return views, not copies: into a catalogue's strings when a translation is
 * found, otherwise into the caller's key. Such a view must not outlive its source, and installing
 * new translations replaces the strings that earlier views point to.
 */
#include "views/localization.hpp"

#include <charconv>

namespace orvane::views {
namespace {
Translations& active() {
  static Translations instance;
  return instance;
}

// The next argument of kind T at or after `next`, which moves past it; none when there is none.
template <class T>
const T* nextOfKind(const std::vector<LocalizedArgument>& args, std::size_t& next) {
  while (next < args.size() && !std::holds_alternative<T>(args[next])) ++next;
  // Steps past the argument it returns, so the next call with the same cursor finds the following
  // one of that kind.
  return next < args.size() ? &std::get<T>(args[next++]) : nullptr;
}
}  // namespace

bool Translations::addMessageCatalogue(std::string_view bytes) {
  auto catalogue = readMessageCatalogue(bytes);
  if (!catalogue) return false;
  // Must come before the push, which moves the catalogue and its header away.
  PluralForms plural = PluralForms::fromHeader(catalogue->header);
  catalogues_.push_back({std::move(*catalogue), std::move(plural)});
  return true;
}

std::pair<const Translations::Catalogue*, const std::vector<std::string>*> Translations::find(
    std::string_view key) const {
  for (const Catalogue& c : catalogues_) {
    const auto it = c.messages.messages.find(key);
    if (it != c.messages.messages.end()) return {&c, &it->second};
  }
  return {nullptr, nullptr};
}

std::string_view Translations::format(std::string_view key) const {
  const auto [catalogue, forms] = find(key);
  // `front()` is valid because a stored translation has at least one form, even when it holds no
  // NUL to split at.
  return forms ? std::string_view(forms->front()) : key;
}

std::string_view Translations::format(std::string_view key, int64_t count) const {
  const auto [catalogue, forms] = find(key);
  if (!forms) return key;
  // gettext's count is unsigned: a negative one wraps, as it does there.
  const std::size_t form = catalogue->plural.formFor(static_cast<uint64_t>(count));
  // A rule may pick a form the translation doesn't have; the first form then stands in.
  return form < forms->size() ? (*forms)[form] : forms->front();
}

const Translations& activeTranslations() {
  return active();
}
void installTranslations(Translations t) {
  active() = std::move(t);
}

std::string interpolate(std::string_view format, const std::vector<LocalizedArgument>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  // One cursor per kind, so order across kinds doesn't matter: "%@ %lld" with the arguments 5 and
  // "a" gives "a 5".
  std::size_t nextInteger = 0, nextString = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    const std::string_view rest = format.substr(i + 1);
    // Tested before the placeholders, so "%%lld" comes out as the text "%lld" and takes no
    // argument.
    if (rest.starts_with('%')) {
      out.push_back('%');
      i += 1;
    } else if (rest.starts_with("lld")) {
      if (const int64_t* v = nextOfKind<int64_t>(args, nextInteger)) {
        // The longest 64-bit integer, sign included, takes 20 characters, so the conversion can't
        // run out of room.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, *v);
        out.append(buf, r.ptr);
        i += 3;
      } else {
        // Only the percent sign is written and `i` stays put; the following rounds copy "lld" as
        // ordinary text.
        out.push_back('%');
      }
    } else if (rest.starts_with('@')) {
      if (const std::string* v = nextOfKind<std::string>(args, nextString)) {
        out += *v;
        i += 1;
      } else {
        out.push_back('%');
      }
    } else {
      out.push_back('%');
    }
  }
  return out;
}

}  // namespace orvane::views
