#pragma once
// The values a view hands down to everything inside it: font, foreground style and the text
// settings. The modifier nearest to the content wins.
#include <cstdint>
#include <optional>
#include <variant>

#include "views/node.hpp"

namespace orvane::render {

struct Environment {
  views::Font font = views::Font::textStyle(views::TextStyle::body);
  // None: the primary style (white on this tile).
  std::optional<std::variant<views::Color, views::HierarchicalStyle>> foreground;
  std::optional<int64_t> lineLimit;
  views::TextAlignment multilineTextAlignment = views::TextAlignment::leading;
  std::optional<views::TextCase> textCase;
  double tracking = 0;
};

// The environment inside a modifier: `outside` changed by the modifier when it is one that hands
// values down, else unchanged.
Environment applyModifier(Environment outside, const views::Modifier& modifier);

}  // namespace orvane::render
