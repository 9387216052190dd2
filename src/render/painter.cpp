/*
 * Draws a finished layout with cairo, clipped to the tile's rounded shape, with the container
 * background beneath the views. A node is drawn by recursing from its outermost modifier to its
 * primitive and then its children; a modifier draws before or after that inner call, or changes
 * the cairo state around it, which settles what lies on top. Frames and shaped text are used as
 * layout left them, so layout must have run first. The whole walk shares one context, so a step
 * that changes its clip, transform or group puts it back.
 */
#include "render/painter.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/image_surface.hpp"
#include "render/palette.hpp"
#include "render/shape_paths.hpp"

namespace orvane::render {
namespace {

// The separator line a divider draws on this dark tile.
constexpr Rgba kDividerColor{1, 1, 1, 0.1};
// How close a background's edge must be to the content area's edge to reach out to the tile's.
constexpr double kEdgeTolerance = 0.5;

void setSource(cairo_t* cr, const Rgba& c) {
  cairo_set_source_rgba(cr, std::clamp(c.red, 0.0, 1.0), std::clamp(c.green, 0.0, 1.0),
                        std::clamp(c.blue, 0.0, 1.0), std::clamp(c.alpha, 0.0, 1.0));
}

Rgba foregroundOf(const Environment& env) {
  return env.foreground ? resolveStyle(*env.foreground) : kPrimaryForeground;
}

cairo_line_cap_t capOf(views::LineCap c) {
  switch (c) {
    case views::LineCap::round:
      return CAIRO_LINE_CAP_ROUND;
    case views::LineCap::square:
      return CAIRO_LINE_CAP_SQUARE;
    case views::LineCap::butt:
      break;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t joinOf(views::LineJoin j) {
  switch (j) {
    case views::LineJoin::round:
      return CAIRO_LINE_JOIN_ROUND;
    case views::LineJoin::bevel:
      return CAIRO_LINE_JOIN_BEVEL;
    case views::LineJoin::miter:
      break;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// `edge` is a single side; `set` may name one side, a pair or all four.
bool reaches(views::Edges set, views::Edges edge) {
  using E = views::Edges;
  if (set == E::all || set == edge) return true;
  if (set == E::horizontal) return edge == E::leading || edge == E::trailing;
  if (set == E::vertical) return edge == E::top || edge == E::bottom;
  return false;
}

class Painter {
 public:
  Painter(cairo_t* cr, const WidgetGeometry& geometry) : cr_(cr), geometry_(geometry) {}

  void paint(const LaidOutNode& node) { paintLayer(node, node.layers.size() - 1); }

 private:
  void paintLayer(const LaidOutNode& node, std::size_t layer) {
    if (layer == 0) {
      paintPrimitive(node);
      for (const LaidOutNode& child : node.children) paint(child);
      return;
    }
    const views::Modifier& modifier = node.node->modifiers[layer - 1];
    // Effects apply to the layer inside the modifier: a background covers padding listed before
    // it, but not padding listed after it.
    const Rect inner = node.layers[layer - 1];
    if (const auto* background = std::get_if<views::Background>(&modifier)) {
      fillRect(backgroundArea(inner, background->ignoresSafeAreaEdges),
               resolveColor(background->color));
      paintLayer(node, layer - 1);
    } else if (std::holds_alternative<views::Overlay>(modifier)) {
      paintLayer(node, layer - 1);
      for (const LaidOutNode& content : node.overlays) {
        if (content.overlayOf == layer - 1) paint(content);
      }
    } else if (const auto* clip = std::get_if<views::ClipShape>(&modifier)) {
      cairo_save(cr_);
      // Saving the state doesn't set the current path aside, so leftovers must be dropped or they
      // would join the clip.
      cairo_new_path(cr_);
      if (clip->shape) appendShape(cr_, clip->shape->primitive, inner);
      cairo_clip(cr_);
      paintLayer(node, layer - 1);
      cairo_restore(cr_);
    } else if (const auto* opacity = std::get_if<views::Opacity>(&modifier)) {
      // The content is drawn into a group and faded once as a whole; fading each part would let
      // overlapping parts show through each other. Pushing and popping the group also saves and
      // restores the state.
      cairo_push_group(cr_);
      paintLayer(node, layer - 1);
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, std::clamp(opacity->value, 0.0, 1.0));
    } else if (const auto* rotation = std::get_if<views::RotationEffect>(&modifier)) {
      cairo_save(cr_);
      // Moves the centre to the origin, turns, and moves it back, so the content turns in place.
      // 90 degrees becomes pi/2, clockwise since y points down. The frames from layout stay
      // unrotated.
      cairo_translate(cr_, inner.midX(), inner.midY());
      cairo_rotate(cr_, rotation->degrees * std::numbers::pi / 180);
      cairo_translate(cr_, -inner.midX(), -inner.midY());
      paintLayer(node, layer - 1);
      cairo_restore(cr_);
    } else {
      // Frames and padding have done their work in layout; fill, stroke and trim are read when the
      // shape itself is drawn.
      paintLayer(node, layer - 1);
    }
  }

  // A background that ignores the safe area reaches past the content margins to the tile's edge
  // on each of those sides that touch the content area.
  Rect backgroundArea(Rect r, std::optional<views::Edges> ignores) const {
    if (!ignores) return r;
    const Rect content = geometry_.content(), tile = geometry_.tile();
    using E = views::Edges;
    if (reaches(*ignores, E::leading) && std::abs(r.minX() - content.minX()) <= kEdgeTolerance) {
      // The width has to grow before x changes. With content from 16 to 154 in a tile 170 wide
      // this gives x 0 and width 154; the right edge stays at 154, so the trailing test below
      // still holds and makes the width 170.
      r.width += r.x - tile.x;
      r.x = tile.x;
    }
    if (reaches(*ignores, E::top) && std::abs(r.minY() - content.minY()) <= kEdgeTolerance) {
      r.height += r.y - tile.y;
      r.y = tile.y;
    }
    if (reaches(*ignores, E::trailing) && std::abs(r.maxX() - content.maxX()) <= kEdgeTolerance) {
      r.width = tile.maxX() - r.x;
    }
    if (reaches(*ignores, E::bottom) && std::abs(r.maxY() - content.maxY()) <= kEdgeTolerance) {
      r.height = tile.maxY() - r.y;
    }
    return r;
  }

  void fillRect(const Rect& r, const Rgba& color) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    setSource(cr_, color);
    cairo_fill(cr_);
  }

  void paintPrimitive(const LaidOutNode& node) {
    const Rect frame = node.contentFrame();
    const views::Primitive& primitive = node.node->primitive;
    if (std::holds_alternative<views::Text>(primitive)) {
      if (node.shaped) paintShaped(*node.shaped, frame, foregroundOf(node.environment), false);
    } else if (const auto* image = std::get_if<views::Image>(&primitive)) {
      if (image->isSymbol()) {
        // The glyph from layout comes first; a symbol without one is filled from its outline, and
        // one with neither draws nothing.
        if (node.shaped) {
          paintShaped(*node.shaped, frame, foregroundOf(node.environment), true);
        } else if (const auto outline = symbolOutline(image->systemName)) {
          cairo_new_path(cr_);
          appendSymbolOutline(cr_, *outline, frame);
          setSource(cr_, foregroundOf(node.environment));
          cairo_fill(cr_);
        }
      } else {
        paintImage(*image->decoded, frame);
      }
    } else if (std::holds_alternative<views::Divider>(primitive)) {
      fillRect(frame, kDividerColor);
    } else if (std::holds_alternative<views::Circle>(primitive) ||
               std::holds_alternative<views::Capsule>(primitive) ||
               std::holds_alternative<views::RoundedRectangle>(primitive)) {
      paintShape(node, frame);
    }
  }

  // Text sits with its logical box on the frame; a symbol's ink is centred in its frame.
  void paintShaped(const ShapedText& shaped, const Rect& frame, const Rgba& color, bool centreInk) {
    // The layout is drawn from its own origin, so the logical box's offset is taken off: with an
    // offset of 3 it starts 3 left of the frame.
    double x = frame.x - shaped.logicalOrigin().x, y = frame.y - shaped.logicalOrigin().y;
    if (centreInk) {
      const Rect ink = shaped.ink();
      x = frame.midX() - ink.midX();
      y = frame.midY() - ink.midY();
    }
    cairo_new_path(cr_);
    setSource(cr_, color);
    // Pango draws from cairo's current point, which starting a new path has cleared.
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, shaped.layout());
  }

  void paintImage(const views::DecodedImage& image, const Rect& frame) {
    SurfacePtr surface = imageSurface(image);
    // An empty frame must stop here: a scale of 0 would put the context in an error state, and
    // nothing after it would be drawn.
    if (!surface || frame.isEmpty()) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, frame.x, frame.y, frame.width, frame.height);
    cairo_clip(cr_);
    cairo_translate(cr_, frame.x, frame.y);
    // Each axis has its own scale, so 300 by 200 pixels in a frame of 150 by 50 are drawn at 0.5
    // and 0.25.
    cairo_scale(cr_, frame.width / image.pixelWidth, frame.height / image.pixelHeight);
    cairo_set_source_surface(cr_, surface.get(), 0, 0);
    // The filter belongs to the source pattern, so it is set after the surface becomes the source.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }

  // A shape is filled or stroked as its first fill or stroke modifier says (trimmed as a trim
  // before it says), else filled with the foreground style.
  void paintShape(const LaidOutNode& node, const Rect& frame) {
    double from = 0, to = 1;
    for (const views::Modifier& m : node.node->modifiers) {
      if (const auto* trim = std::get_if<views::Trim>(&m)) {
        from = trim->from;
        to = trim->to;
      } else if (const auto* fill = std::get_if<views::Fill>(&m)) {
        outline(node, frame, from, to);
        setSource(cr_, resolveColor(fill->color));
        cairo_fill(cr_);
        return;
      } else if (const auto* stroke = std::get_if<views::Stroke>(&m)) {
        outline(node, frame, from, to);
        setSource(cr_, resolveColor(stroke->color));
        // A stroke is centred on the outline, so half its width falls outside: a width of 10
        // reaches 5 beyond the path.
        cairo_set_line_width(cr_, std::max(0.0, stroke->lineWidth));
        cairo_set_line_cap(cr_, capOf(stroke->lineCap));
        cairo_set_line_join(cr_, joinOf(stroke->lineJoin));
        cairo_set_miter_limit(cr_, std::max(1.0, stroke->miterLimit));
        cairo_stroke(cr_);
        return;
      }
    }
    outline(node, frame, from, to);
    setSource(cr_, foregroundOf(node.environment));
    cairo_fill(cr_);
  }

  void outline(const LaidOutNode& node, const Rect& frame, double from, double to) {
    cairo_new_path(cr_);
    if (std::holds_alternative<views::Circle>(node.node->primitive)) {
      appendCircle(cr_, frame, from, to);
    } else {
      appendShape(cr_, node.node->primitive, frame);
    }
  }

  cairo_t* cr_;
  const WidgetGeometry& geometry_;
};

// Looks only at the root's own modifiers, and the first match wins. An empty result leaves the
// tile unfilled beneath the views.
std::optional<views::Color> containerBackground(const views::Node& root) {
  for (const views::Modifier& m : root.modifiers) {
    if (const auto* bg = std::get_if<views::ContainerBackground>(&m)) return bg->color;
  }
  return std::nullopt;
}

}  // namespace

void paintWidget(cairo_t* cr, const WidgetLayout& layout) {
  const Rect tile = layout.geometry.tile();
  cairo_save(cr);
  cairo_new_path(cr);
  appendRoundedRectangle(cr, tile, layout.geometry.cornerRadius,
                         views::RoundedCornerStyle::continuous);
  // Set before anything is drawn, so the background's square corners and overflowing views are cut
  // to the tile's shape.
  cairo_clip(cr);
  if (auto background = containerBackground(*layout.tree)) {
    cairo_new_path(cr);
    cairo_rectangle(cr, tile.x, tile.y, tile.width, tile.height);
    setSource(cr, resolveColor(*background));
    cairo_fill(cr);
  }
  Painter(cr, layout.geometry).paint(layout.root);
  cairo_restore(cr);
}

}  // namespace orvane::render
