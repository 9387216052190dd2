/*
 * Describes a font as a plain value and gives the texts of its enumerations. A font starts from
 * one of the factories, which set either a style or a point size, and the modifiers then return
 * changed copies. Weight and design stay empty unless given, so "not set" remains distinct from a
 * regular weight or a standard design.
 */
#pragma once
// Fonts: a text style or a fixed point size, with weight, design and italic only where a view
// sets them.
#include <optional>
#include <string_view>
#include <utility>

#include "records/fields.hpp"

namespace orvane::views {

enum class TextStyle {
  largeTitle, title, title2, title3, headline, subheadline, body, callout, footnote, caption, caption2
};
enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign { standard, serif, rounded, monospaced };

// Built by position in the factories below, so reordering the fields means changing each of those
// initialisers too. Equality compares every field: an unset weight is not equal to `regular`.
struct Font {
  std::optional<TextStyle> style;  // exactly one of style and size is set
  std::optional<double> size;
  std::optional<FontWeight> weight;
  std::optional<FontDesign> design;
  bool italic = false;

  // `.title2`, `.caption` ...
  static constexpr Font textStyle(TextStyle s) { return Font{s, std::nullopt, {}, {}, false}; }
  // `.system(size:weight:design:)`
  static constexpr Font system(double points, std::optional<FontWeight> w = std::nullopt,
                               std::optional<FontDesign> d = std::nullopt) {
    return Font{std::nullopt, points, w, d, false};
  }
  // `.system(_:design:weight:)`
  static constexpr Font system(TextStyle s, std::optional<FontDesign> d,
                               std::optional<FontWeight> w = std::nullopt) {
    // This overload takes design before weight, the reverse of the point size one, but the
    // initialiser still follows the field order: weight, then design.
    return Font{s, std::nullopt, w, d, false};
  }
  // Works on a copy, so calls chain without touching the original:
  // `Font::system(13).weighted(FontWeight::bold).italicized()` has size 13, bold and italic.
  constexpr Font weighted(FontWeight w) const {
    Font f = *this;
    f.weight = w;
    return f;
  }
  constexpr Font italicized() const {
    Font f = *this;
    f.italic = true;
    return f;
  }
  friend constexpr bool operator==(const Font&, const Font&) = default;
};

}  // namespace orvane::views

namespace orvane::records {
// Pairs each enumerator with its text; a style added to the enumeration needs a pair here as well.
template <>
struct EnumTexts<views::TextStyle> {
  using S = views::TextStyle;
  static constexpr std::pair<S, std::string_view> cases[] = {
      {S::largeTitle, "largeTitle"}, {S::title, "title"},         {S::title2, "title2"},
      {S::title3, "title3"},         {S::headline, "headline"},   {S::subheadline, "subheadline"},
      {S::body, "body"},             {S::callout, "callout"},     {S::footnote, "footnote"},
      {S::caption, "caption"},       {S::caption2, "caption2"}};
};
template <>
struct EnumTexts<views::FontWeight> {
  using W = views::FontWeight;
  static constexpr std::pair<W, std::string_view> cases[] = {
      {W::ultraLight, "ultraLight"}, {W::thin, "thin"},   {W::light, "light"},
      {W::regular, "regular"},       {W::medium, "medium"}, {W::semibold, "semibold"},
      {W::bold, "bold"},             {W::heavy, "heavy"}, {W::black, "black"}};
};
template <>
struct EnumTexts<views::FontDesign> {
  using D = views::FontDesign;
  // The text of `standard` is "default", a word C++ reserves and so cannot use as an enumerator.
  static constexpr std::pair<D, std::string_view> cases[] = {
      {D::standard, "default"}, {D::serif, "serif"}, {D::rounded, "rounded"},
      {D::monospaced, "monospaced"}};
};
}  // namespace orvane::records
