/*
 * Turns text and a resolved face into measured pango layouts that can be drawn later. shape() does
 * the central work: it builds a layout on the typesetter's one context, applies font, attributes
 * and alignment, then wraps and cuts the text, and hands the layout to a ShapedText, which owns it
 * from then on. shapeSymbol() and lineHeight() both go through shape(), so glyphs and line heights
 * follow the same metric settings as ordinary text. Lengths are in points outside and in pango
 * units inside, converted at the edges.
 */
#include "render/typesetter.hpp"

#include <pango/pangocairo.h>

#include <cmath>

namespace orvane::render {
namespace {

// A double, so the divisions in fromPango keep fractions of a point.
constexpr double kUnit = PANGO_SCALE;

// Rounds to the nearest of 1024 units per point: 1.5 points become 1536.
int toPango(double points) {
  return static_cast<int>(std::lround(points * kUnit));
}

Rect fromPango(const PangoRectangle& r) {
  return {r.x / kUnit, r.y / kUnit, r.width / kUnit, r.height / kUnit};
}

// The caller frees the result. The size is absolute, in device units, and held to at least 1 so
// that a zero or negative size still gives a usable font.
PangoFontDescription* describe(const Typeface& face) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, face.families.c_str());
  pango_font_description_set_absolute_size(d, std::max(1.0, face.pointSize) * kUnit);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(face.weight));
  pango_font_description_set_style(d, face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

PangoAlignment alignmentOf(views::TextAlignment a) {
  switch (a) {
    case views::TextAlignment::center:
      return PANGO_ALIGN_CENTER;
    case views::TextAlignment::trailing:
      return PANGO_ALIGN_RIGHT;
    case views::TextAlignment::leading:
      break;
  }
  return PANGO_ALIGN_LEFT;
}

// g_unichar_to_utf8 writes no terminating zero, so the string is built from the length it returns.
std::string utf8(char32_t c) {
  char bytes[6];
  const gint length = g_unichar_to_utf8(static_cast<gunichar>(c), bytes);
  return std::string(bytes, static_cast<std::size_t>(length));
}

}  // namespace

// Takes over the caller's reference without adding one; the destructor drops it. The extents are
// read once here, so the layout must be complete before it arrives and must not change afterwards.
ShapedText::ShapedText(PangoLayout* adopted, bool cut) : layout_(adopted), cut_(cut) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout_, &ink, &logical);
  logical_ = fromPango(logical);
  ink_ = fromPango(ink);
}

ShapedText::~ShapedText() {
  g_object_unref(layout_);
}

int ShapedText::lineCount() const {
  return pango_layout_get_line_count(layout_);
}

// Text cut by shape() ends in an ordinary ellipsis character, which pango does not count as
// ellipsizing, hence the separate flag.
bool ShapedText::isEllipsized() const {
  return cut_ || pango_layout_is_ellipsized(layout_) != 0;
}

Typesetter::Typesetter() {
  fontMap_ = pango_cairo_font_map_new();
  context_ = pango_font_map_create_context(fontMap_);
  pango_cairo_context_set_resolution(context_, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context_, FALSE);
}

Typesetter::~Typesetter() {
  g_object_unref(context_);
  g_object_unref(fontMap_);
}

std::shared_ptr<const ShapedText> Typesetter::shape(const TextRequest& request,
                                                    std::optional<double> width,
                                                    int maxLines) const {
  PangoLayout* layout = pango_layout_new(context_);
  PangoFontDescription* font = describe(request.face);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, request.text.data(), static_cast<int>(request.text.size()));

  // Attributes without a range cover the whole text, so they still hold when the text is replaced
  // by a shorter one below.
  PangoAttrList* attributes = pango_attr_list_new();
  if (request.tracking != 0) {
    pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(toPango(request.tracking)));
  }
  if (request.textCase) {
    pango_attr_list_insert(
        attributes, pango_attr_text_transform_new(*request.textCase == views::TextCase::uppercase
                                                      ? PANGO_TEXT_TRANSFORM_UPPERCASE
                                                      : PANGO_TEXT_TRANSFORM_LOWERCASE));
  }
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);

  pango_layout_set_alignment(layout, alignmentOf(request.alignment));
  bool cut = false;
  // With no width or an infinite one, nothing wraps and maxLines has no effect.
  if (width && std::isfinite(*width)) {
    // At least one unit, because pango reads -1 as "no width" and would stop wrapping.
    pango_layout_set_width(layout, std::max(1, toPango(*width)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    if (maxLines > 0) {
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
      // A negative height counts lines per paragraph instead of pango units.
      pango_layout_set_height(layout, -maxLines);
      // Pango limits the lines of each paragraph: text with line breaks is cut after the last
      // line the limit allows, and an ellipsis put there.
      if (pango_layout_get_line_count(layout) > maxLines) {
        // Line offsets are in bytes, as substr needs. For "one\ntwo\nthree" and two lines, the
        // last starts at 4 with length 3, so 7 bytes are kept: "one\ntwo".
        const PangoLayoutLine* last = pango_layout_get_line_readonly(layout, maxLines - 1);
        std::string kept = request.text.substr(0, static_cast<std::size_t>(last->start_index) +
                                                      static_cast<std::size_t>(last->length));
        // Puts the ellipsis right after visible text: "one\n\nthree" cut to two lines keeps
        // "one\n", which becomes "one…" on a single line.
        while (!kept.empty() &&
               (kept.back() == '\n' || kept.back() == '\r' || kept.back() == ' ')) {
          kept.pop_back();
        }
        kept += "\u2026";
        pango_layout_set_text(layout, kept.data(), static_cast<int>(kept.size()));
        cut = true;
      }
    }
  }
  return std::make_shared<const ShapedText>(layout, cut);
}

double Typesetter::lineHeight(const Typeface& face) const {
  // Holds every field of the face, so faces that differ in weight or slant alone get their own
  // entry.
  const std::string key = face.families + '/' + std::to_string(face.pointSize) + '/' +
                          std::to_string(face.weight) + (face.italic ? "/i" : "");
  if (auto it = lineHeights_.find(key); it != lineHeights_.end()) return it->second;
  const double height =
      shape(TextRequest{"Hg", face, 0, std::nullopt, views::TextAlignment::leading}, std::nullopt,
            0)
          ->size()
          .height;
  lineHeights_.emplace(key, height);
  return height;
}

std::shared_ptr<const ShapedText> Typesetter::shapeSymbol(char32_t glyph, double pointSize) const {
  Typeface face{kSymbolFamily, pointSize, 400, false};
  return shape(TextRequest{utf8(glyph), face, 0, std::nullopt, views::TextAlignment::leading},
               std::nullopt, 0);
}

}  // namespace orvane::render

// Fontconfig keeps a little of its parsed configuration until the process ends, which the leak
// checker of sanitized builds would report as ours; so do GLib and the toolkit in the desktop
// host (type classes, the program name, the display's objects). Only a sanitized build ever
// calls this.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker's runtime finds this function and the next by their exact names, so both need
  // C linkage.
  return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libatk\n"
         "leak:libgtk-layer-shell.so\nleak:libwayland-client.so\nleak:libX11.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
