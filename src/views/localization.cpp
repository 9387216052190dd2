#include "views/localization.hpp"

#include <simdjson.h>

#include <charconv>

namespace orvane::views {
namespace {
Translations& table() {
  static Translations instance = builtInTranslations();
  return instance;
}
}  // namespace

std::optional<Translations> Translations::fromJSON(std::string_view text) {
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (parser.parse(text.data(), text.size()).get(object)) return std::nullopt;
  Translations out;
  for (auto [key, value] : object) {
    std::string_view s;
    if (value.get_string().get(s)) return std::nullopt;
    out.table_.insert_or_assign(std::string(key), std::string(s));
  }
  return out;
}

std::string_view Translations::format(std::string_view key) const {
  if (table_.empty()) return key;
  auto it = table_.find(std::string(key));
  return it == table_.end() ? key : std::string_view(it->second);
}

const Translations& activeTranslations() { return table(); }
void installTranslations(Translations t) { table() = std::move(t); }

std::string interpolate(std::string_view format, const std::vector<LocalizedArgument>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    const std::string_view rest = format.substr(i + 1);
    if (rest.starts_with('%')) {
      out.push_back('%');
      i += 1;
    } else if (rest.starts_with("lld") && next < args.size() &&
               std::holds_alternative<int64_t>(args[next])) {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, std::get<int64_t>(args[next++]));
      out.append(buf, r.ptr);
      i += 3;
    } else if (rest.starts_with('@') && next < args.size() &&
               std::holds_alternative<std::string>(args[next])) {
      out += std::get<std::string>(args[next++]);
      i += 1;
    } else {
      out.push_back('%');
    }
  }
  return out;
}

}  // namespace orvane::views
