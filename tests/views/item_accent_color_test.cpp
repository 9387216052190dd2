/*
 * Checks which colour a feed item is given: its own colour if it has one, else purple for a
 * favourite, else a faint white.
 */
#include "views/item_accent_color.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "view_printers.hpp"

namespace orvane::views {
namespace {

struct AccentCase {
  const char* name;
  std::optional<std::string> contentColor;
  bool isFavorite;
  Color expected;
};

class ItemAccentColor : public ::testing::TestWithParam<AccentCase> {};

TEST_P(ItemAccentColor, TakesTheFirstRuleThatApplies) {
  records::FeedItemMock item;
  item.contentColor = GetParam().contentColor;
  item.isFavorite = GetParam().isFavorite;
  EXPECT_EQ(itemAccentColor(item), GetParam().expected);
}

// Having a colour string is what counts, not whether it can be read: an unreadable one gives black
// even on a favourite, and only nullopt lets the favourite rule apply. The leading '#' is
// optional, and each pair of hex digits is one channel over 255, so "63" is 99 / 255.
INSTANTIATE_TEST_SUITE_P(
    Rules, ItemAccentColor,
    ::testing::Values(
        AccentCase{"OwnColour", "6366f1", false,
                   Color::srgb(0x63 / 255.0, 0x66 / 255.0, 0xf1 / 255.0)},
        AccentCase{"OwnColourBeatsFavourite", "#ff0000", true, Color::srgb(1, 0, 0)},
        AccentCase{"UnreadableColourIsBlackNotPurple", "not hex", true, Color::srgb(0, 0, 0)},
        AccentCase{"EmptyColourIsBlack", "", true, Color::srgb(0, 0, 0)},
        AccentCase{"Favourite", std::nullopt, true, kPurple},
        AccentCase{"Other", std::nullopt, false, Color::named(NamedColor::white).opacity(0.15)}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace orvane::views
