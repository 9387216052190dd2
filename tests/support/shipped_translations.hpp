#pragma once
// A language's shipped translations, as the views would show them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/shipped_catalogues.hpp"
#include "views/localization.hpp"

namespace orvane::testing {

inline views::Translations shippedTranslations(const std::string& language) {
  views::Translations t;
  EXPECT_TRUE(t.addMessageCatalogue(shippedCatalogue(language))) << language;
  return t;
}

// The translation of `key` with its placeholders filled by `words`, as the programs fill them.
inline std::string filled(const views::Translations& t, std::string_view key,
                          const std::vector<std::string>& words) {
  std::vector<views::LocalizedArgument> args(words.begin(), words.end());
  return views::interpolate(t.format(key), args);
}

}  // namespace orvane::testing
