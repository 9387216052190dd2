#include "render/typeface.hpp"

namespace orvane::render {

double textStylePointSize(views::TextStyle style) {
  using S = views::TextStyle;
  switch (style) {
    case S::largeTitle:
      return 26;
    case S::title:
      return 22;
    case S::title2:
      return 17;
    case S::title3:
      return 15;
    case S::headline:
    case S::body:
      return 13;
    case S::callout:
      return 12;
    case S::subheadline:
      return 11;
    case S::footnote:
    case S::caption:
    case S::caption2:
      break;
  }
  return 10;
}

int fontWeight(const views::Font& font) {
  using W = views::FontWeight;
  if (!font.weight) return font.style == views::TextStyle::headline ? 700 : 400;
  switch (*font.weight) {
    case W::ultraLight:
      return 100;
    case W::thin:
      return 200;
    case W::light:
      return 300;
    case W::regular:
      return 400;
    case W::medium:
      return 500;
    case W::semibold:
      return 600;
    case W::bold:
      return 700;
    case W::heavy:
      return 800;
    case W::black:
      break;
  }
  return 900;
}

Typeface resolveTypeface(const views::Font& font) {
  Typeface face;
  switch (font.design.value_or(views::FontDesign::standard)) {
    case views::FontDesign::rounded:
      face.families = "Quicksand,Inter,DejaVu Sans";
      break;
    case views::FontDesign::serif:
      face.families = "DejaVu Serif";
      break;
    case views::FontDesign::monospaced:
      face.families = "DejaVu Sans Mono";
      break;
    case views::FontDesign::standard:
      face.families = "Inter,DejaVu Sans";
      break;
  }
  face.pointSize =
      font.size ? *font.size : textStylePointSize(font.style.value_or(views::TextStyle::body));
  face.weight = fontWeight(font);
  face.italic = font.italic;
  return face;
}

}  // namespace orvane::render
