/*
 * Runs productBadgeLabel over a table of product types and expects the label of the first kind, in
 * the function's own order, whose word occurs in the type. Each row is a separate test, so one
 * wrong label does not hide the rest.
 */
#include "views/product_badge_label.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane::views {
namespace {

struct BadgeCase {
  std::string productType;
  std::string label;
};

class ProductBadgeLabel : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(ProductBadgeLabel, TakesTheFirstKindThatOccurs) {
  EXPECT_EQ(productBadgeLabel(GetParam().productType), GetParam().label)
      << "productType: \"" << GetParam().productType << "\"";
}

// In "weeklyBriefingdocument" the capital B keeps "briefing" from matching, so "document" decides
// and the label is DOC. Types with no known kind, such as "video" or the empty string, get
// PRODUCT.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProductBadgeLabel,
    ::testing::Values(BadgeCase{"newsDigest", "NEWS"}, BadgeCase{"dashboard", "DASH"},
                      BadgeCase{"briefing", "BRIEF"}, BadgeCase{"richCard", "CARD"},
                      BadgeCase{"podcast", "AUDIO"}, BadgeCase{"image", "IMG"},
                      BadgeCase{"document", "DOC"}, BadgeCase{"video", "PRODUCT"},
                      BadgeCase{"", "PRODUCT"},
                      BadgeCase{"richCardWithImage", "CARD"},  // row 4 before row 6
                      BadgeCase{"imageOfNewsDigest", "IMG"},   // "newsDigest" is case-sensitive
                      BadgeCase{"image+newsDigest", "NEWS"},   // order of the rows, not the text
                      BadgeCase{"Podcast", "PRODUCT"},         // case-sensitive
                      BadgeCase{"weeklyBriefingdocument", "DOC"}));

}  // namespace
}  // namespace orvane::views
