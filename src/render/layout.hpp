#pragma once
// The layout of a widget's view tree: a frame for every node, in points from the widget's
// top-left corner, found the way the platform's stacks find them.
//
// A parent proposes a size, the child chooses its own, the parent places it. Stacks offer each
// child its share of the length that is left, least flexible children first, and their spacers
// take what is free (at least their minimum length). Flexible frames with an infinite bound take
// all they are offered and align their content; fixed frames, padding, backgrounds and overlays
// size themselves around their content. The root is offered the widget's content area (the tile
// less its margins) and centred in it; what does not fit is clipped at the tile's edge when drawn.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/widget_family.hpp"
#include "render/environment.hpp"
#include "render/geometry.hpp"
#include "render/typesetter.hpp"
#include "render/widget_geometry.hpp"
#include "views/node.hpp"

namespace orvane::render {

enum class Axis { horizontal, vertical };

struct LaidOutNode {
  const views::Node* node = nullptr;
  // What the primitive and its children see: the parent's values changed by this node's
  // font, foreground and text modifiers.
  Environment environment;
  // The axis of the stack that arranges this node, if one does (spacers and dividers follow it).
  std::optional<Axis> arrangedAlong;
  // layers[0] is the primitive's own frame; layers[k] the frame after the k-th modifier, so the
  // last one is the frame of the whole node.
  std::vector<Rect> layers;
  std::vector<LaidOutNode> children;
  // The content of each overlay modifier, in modifier order; `overlayOf` is its modifier's index.
  std::vector<LaidOutNode> overlays;
  std::size_t overlayOf = 0;
  // The lines of a Text, or the glyph of a symbol Image; none for a symbol without a glyph.
  std::shared_ptr<const ShapedText> shaped;

  Rect frame() const { return layers.back(); }
  Rect contentFrame() const { return layers.front(); }
};

struct WidgetLayout {
  WidgetGeometry geometry;
  std::shared_ptr<const views::Node> tree;  // the view tree the nodes point into
  LaidOutNode root;
};

WidgetLayout layoutWidget(views::Node tree, catalogue::WidgetFamily family,
                          const Typesetter& typesetter);
// The same inside a tile of any geometry.
WidgetLayout layoutWidget(views::Node tree, const WidgetGeometry& geometry,
                          const Typesetter& typesetter);

// Every node, a parent before its children and its overlays after them (the order nodes are
// drawn in), with its depth below the root.
void forEachLaidOut(const LaidOutNode& root,
                    const std::function<void(const LaidOutNode&, int depth)>& visit);

}  // namespace orvane::render
