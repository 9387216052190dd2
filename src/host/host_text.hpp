#pragma once
// The host's own texts (help, usage errors, notes) in the person's language: written in English
// where they are used and looked up in the same catalogues as the widgets' texts.
#include <string>
#include <string_view>
#include <vector>

#include "views/localization.hpp"

namespace orvane::host {

// The translation of an English text, or the text itself.
inline std::string tr(std::string_view english) {
  return std::string(views::activeTranslations().format(english));
}

// The translation of an English text with "%@" placeholders, each filled by the next word.
inline std::string tr(std::string_view english, const std::vector<std::string>& words) {
  std::vector<views::LocalizedArgument> args(words.begin(), words.end());
  return views::interpolate(views::activeTranslations().format(english), args);
}

}  // namespace orvane::host
