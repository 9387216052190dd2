#pragma once
// Text shaped by pango: one font map and context per typesetter, set up so that metrics do not
// depend on the scale a widget is drawn at (no hinting, unrounded glyph positions, 72 dpi so one
// pango device unit is one point). The layout engine measures with the very ShapedText that the
// painter then draws, so what was measured is what is drawn.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "render/geometry.hpp"
#include "render/typeface.hpp"
#include "views/node.hpp"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace orvane::render {

// A piece of text with its lines broken and cut.
class ShapedText {
 public:
  // `cut`: the layout holds only the first part of the text, with an ellipsis after it.
  explicit ShapedText(PangoLayout* adopted, bool cut = false);
  ~ShapedText();
  ShapedText(const ShapedText&) = delete;
  ShapedText& operator=(const ShapedText&) = delete;

  // The logical box of the lines (advance widths, line heights), in points.
  Size size() const { return {logical_.width, logical_.height}; }
  // Where that box sits inside the pango layout; the painter shifts by it.
  Point logicalOrigin() const { return {logical_.x, logical_.y}; }
  // The box the glyphs' ink covers, in the same coordinates as the logical box.
  Rect ink() const { return ink_; }
  int lineCount() const;
  // Whether text was cut and an ellipsis put in its place.
  bool isEllipsized() const;
  PangoLayout* layout() const { return layout_; }

 private:
  PangoLayout* layout_;
  bool cut_ = false;
  Rect logical_;
  Rect ink_;
};

struct TextRequest {
  std::string text;
  Typeface face;
  double tracking = 0;
  std::optional<views::TextCase> textCase;
  views::TextAlignment alignment = views::TextAlignment::leading;
};

class Typesetter {
 public:
  Typesetter();
  ~Typesetter();
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;

  // Without a width the text stays on one line per paragraph. With one it wraps at word (else
  // character) boundaries; `maxLines` > 0 then keeps that many lines and ends the last with an
  // ellipsis when text is left over.
  std::shared_ptr<const ShapedText> shape(const TextRequest& request, std::optional<double> width,
                                          int maxLines) const;
  // The height of one line of text in this face.
  double lineHeight(const Typeface& face) const;
  // One symbol glyph at a point size.
  std::shared_ptr<const ShapedText> shapeSymbol(char32_t glyph, double pointSize) const;

 private:
  PangoFontMap* fontMap_;
  PangoContext* context_;
  mutable std::map<std::string, double> lineHeights_;
};

}  // namespace orvane::render
