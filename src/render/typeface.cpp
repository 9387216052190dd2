#include "render/typeface.hpp"

namespace orvane::render {
namespace {

// After a design's own faces, the faces of the scripts they lack, from Debian's Noto and DejaVu
// packages: Arabic from Noto first (DejaVu has Arabic too, but Noto's is the complete one), then
// DejaVu for the symbols and alphabets the designs' faces lack, then Devanagari, and Chinese and
// Japanese (one CJK face serves both). Pango takes each character from the first face that has
// it and lays right-to-left runs out as the text's directions say. Colour emoji come from
// fontconfig's own fallback to Noto Color Emoji: named here, that face would take digits, "#"
// and spaces too, which it also holds (as the bases of keycap emoji).
constexpr const char* kFallbackFaces =
    "Noto Sans Arabic,DejaVu Sans,Noto Sans Devanagari,Noto Sans CJK JP";

std::string withFallbacks(std::string faces) {
  return faces + "," + kFallbackFaces;
}

}  // namespace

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
      face.families = withFallbacks("Quicksand,Inter");
      break;
    case views::FontDesign::serif:
      face.families = withFallbacks("DejaVu Serif");
      break;
    case views::FontDesign::monospaced:
      face.families = withFallbacks("DejaVu Sans Mono");
      break;
    case views::FontDesign::standard:
      face.families = withFallbacks("Inter");
      break;
  }
  face.pointSize =
      font.size ? *font.size : textStylePointSize(font.style.value_or(views::TextStyle::body));
  face.weight = fontWeight(font);
  face.italic = font.italic;
  return face;
}

}  // namespace orvane::render
