/*
 * Describes a colour as a small constexpr value that is either explicit sRGB components or a
 * system name. The kind field decides which of the other fields carry meaning, and the factories
 * fill the rest with fixed defaults. The constants below are built through those factories, and
 * the table at the end gives each name its text for the records code.
 */
#pragma once
// Colours: an explicit sRGB colour, or a named system colour whose appearance the renderer
// chooses. `.opacity(x)` multiplies the opacity of either.
#include <string_view>
#include <utility>

#include "records/fields.hpp"

namespace orvane::views {

enum class NamedColor { white, gray, green, orange, purple, red, yellow };

struct Color {
  enum class Kind { srgb, named };
  Kind kind = Kind::srgb;
  double red = 0, green = 0, blue = 0;  // sRGB components, 0...1 (srgb only)
  NamedColor name = NamedColor::white;  // named only
  double opacityValue = 1;

  static constexpr Color srgb(double r, double g, double b, double opacity = 1) {
    return Color{Kind::srgb, r, g, b, NamedColor::white, opacity};
  }
  static constexpr Color srgbWhite(double white, double opacity = 1) {
    return srgb(white, white, white, opacity);
  }
  static constexpr Color named(NamedColor n) { return Color{Kind::named, 0, 0, 0, n, 1}; }

  // Returns a changed copy, so shared constants stay as they are. Factors accumulate without
  // clamping: kWhite.opacity(0.5).opacity(0.4) ends at 0.2, not 0.4.
  constexpr Color opacity(double factor) const {
    Color c = *this;
    c.opacityValue *= factor;
    return c;
  }
  // Compares every field, even those the kind leaves unused, so equality relies on the factories'
  // fixed defaults there.
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite = Color::named(NamedColor::white);
inline constexpr Color kGray = Color::named(NamedColor::gray);
inline constexpr Color kGreen = Color::named(NamedColor::green);
inline constexpr Color kOrange = Color::named(NamedColor::orange);
inline constexpr Color kPurple = Color::named(NamedColor::purple);
inline constexpr Color kRed = Color::named(NamedColor::red);
inline constexpr Color kYellow = Color::named(NamedColor::yellow);

}  // namespace orvane::views

namespace orvane::records {
template <>
struct EnumTexts<views::NamedColor> {
  using N = views::NamedColor;
  static constexpr std::pair<N, std::string_view> cases[] = {
      {N::white, "white"},   {N::gray, "gray"}, {N::green, "green"},  {N::orange, "orange"},
      {N::purple, "purple"}, {N::red, "red"},   {N::yellow, "yellow"}};
};
}  // namespace orvane::records
