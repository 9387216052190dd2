#pragma once
// A language's shipped translations, as the views would show them.
#include <gtest/gtest.h>

#include <string>

#include "support/shipped_catalogues.hpp"
#include "views/localization.hpp"

namespace orvane::testing {

inline views::Translations shippedTranslations(const std::string& language) {
  views::Translations t;
  EXPECT_TRUE(t.addMessageCatalogue(shippedCatalogue(language))) << language;
  return t;
}

}  // namespace orvane::testing
