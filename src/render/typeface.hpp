#pragma once
// Which face, size and weight a font of the view tree is drawn with: text styles have fixed
// point sizes; the system design is Inter, the rounded design Quicksand, both from Debian's font
// packages, DejaVu for serif and monospaced, and after each, Noto and DejaVu faces for the
// scripts and emoji the design's own faces lack.
#include <string>

#include "views/font.hpp"

namespace orvane::render {

struct Typeface {
  std::string families;  // a fontconfig family list, best first
  double pointSize = 13;
  int weight = 400;  // 100 (ultra light) ... 900 (black), as CSS counts
  bool italic = false;
  friend bool operator==(const Typeface&, const Typeface&) = default;
};

// The point size of a text style: largeTitle 26, title 22, title2 17, title3 15, headline 13,
// body 13, callout 12, subheadline 11, footnote, caption and caption2 10.
double textStylePointSize(views::TextStyle style);

// The font's own weight, else the style's (bold for headline, regular otherwise).
int fontWeight(const views::Font& font);

Typeface resolveTypeface(const views::Font& font);

// The face that system symbols are drawn from.
inline constexpr const char* kSymbolFamily = "Material Icons";

}  // namespace orvane::render
