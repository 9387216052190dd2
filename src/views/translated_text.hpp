#pragma once
// Texts the programs say themselves (help, usage errors, notes, notices), written in English where
// they are said and looked up in the same catalogues as the widgets' texts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "views/localization.hpp"

namespace orvane::views {

// The translation of an English text, or the text itself.
inline std::string tr(std::string_view english) {
  return std::string(activeTranslations().format(english));
}

// The translation of an English text with "%@" placeholders, each filled by the next word.
inline std::string tr(std::string_view english, const std::vector<std::string>& words) {
  std::vector<LocalizedArgument> args(words.begin(), words.end());
  return interpolate(activeTranslations().format(english), args);
}

// The translation of an English text whose wording follows a count, in the plural form for the
// count, with its "%lld" filled by the count.
inline std::string trCount(std::string_view english, int64_t count) {
  return interpolate(activeTranslations().format(english, count), {count});
}

}  // namespace orvane::views
