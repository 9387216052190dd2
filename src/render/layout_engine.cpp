/*
 * Sizes and places a widget's tree of nodes. Each node is a pile of layers, the primitive at 0 and
 * one more per modifier, and both passes work from the outermost layer inwards. Measuring answers
 * a proposal with a size and caches it; placing asks for that same size, records the frame and
 * goes on to the layer or children below. The two passes must derive the same inner proposals, or
 * a frame would not match the content placed in it. Shaped text is cached by the same kind of key,
 * so the lines measured are the lines kept.
 */
#include "render/layout_engine.hpp"

#include <algorithm>
#include <cmath>

#include "render/layout_modifiers.hpp"
#include "render/layout_stack.hpp"
#include "render/symbols.hpp"

namespace orvane::render {
namespace {

using views::Alignment;

template <class T>
const T* primitiveAs(const LaidOutNode& n) {
  return std::get_if<T>(&n.node->primitive);
}

// A spacer with modifiers does not count: its padding or frame changes its size, so a stack has to
// measure it like other children.
bool isPlainSpacer(const LaidOutNode& n) {
  return primitiveAs<views::Spacer>(n) && n.node->modifiers.empty();
}

// An unset minimum falls back to the default spacing, and a negative one counts as 0.
double spacerMinimum(const views::Spacer& s) {
  return std::max(0.0, s.minLength.value_or(kDefaultSpacing));
}

// The stack's axis, spacing and cross-axis alignment (as a two-dimensional alignment).
struct StackShape {
  Axis axis;
  double spacing;
  Alignment crossAlignment;
};

std::optional<StackShape> stackShape(const LaidOutNode& n) {
  if (const auto* v = primitiveAs<views::VStack>(n)) {
    const Alignment a = v->alignment == views::HorizontalAlignment::leading    ? Alignment::leading
                        : v->alignment == views::HorizontalAlignment::trailing ? Alignment::trailing
                                                                               : Alignment::center;
    return StackShape{Axis::vertical, v->spacing.value_or(kDefaultSpacing), a};
  }
  if (const auto* h = primitiveAs<views::HStack>(n)) {
    const Alignment a = h->alignment == views::VerticalAlignment::top      ? Alignment::top
                        : h->alignment == views::VerticalAlignment::bottom ? Alignment::bottom
                                                                           : Alignment::center;
    return StackShape{Axis::horizontal, h->spacing.value_or(kDefaultSpacing), a};
  }
  // A ForEach standing alone lays its elements out as a vertical stack would.
  if (primitiveAs<views::ForEach>(n)) {
    return StackShape{Axis::vertical, kDefaultSpacing, Alignment::center};
  }
  return std::nullopt;
}

// How ZStacks and links place their children over each other.
std::optional<Alignment> overlayingAlignment(const LaidOutNode& n) {
  if (const auto* z = primitiveAs<views::ZStack>(n)) return z->alignment;
  if (primitiveAs<views::Link>(n)) return Alignment::center;
  return std::nullopt;
}

std::vector<StackItem> stackItems(const std::vector<LaidOutNode*>& children) {
  std::vector<StackItem> items;
  for (const LaidOutNode* child : children) {
    if (isPlainSpacer(*child)) {
      items.push_back({true, spacerMinimum(*primitiveAs<views::Spacer>(*child))});
    } else {
      items.push_back({false, 0});
    }
  }
  return items;
}

// Just an absent length takes the fallback. An infinite one passes through, so a shape or divider
// can answer a stack that asks how far it can grow.
double finiteOr(std::optional<double> v, double fallback) {
  return v ? *v : fallback;
}

double fontPointSize(const Environment& env) {
  return resolveTypeface(env.font).pointSize;
}

// Splices the elements of an unmodified ForEach into its parent's list, at any depth: A,
// ForEach(B, C), D becomes A, B, C, D. A ForEach with modifiers stays one child, since its
// modifiers apply to it as a whole. The pointers lead into the `children` vectors, which must not
// be resized while the list is in use.
void collectArranged(LaidOutNode& node, std::vector<LaidOutNode*>& out) {
  for (LaidOutNode& child : node.children) {
    if (primitiveAs<views::ForEach>(child) && child.node->modifiers.empty()) {
      collectArranged(child, out);
    } else {
      out.push_back(&child);
    }
  }
}

// A ForEach that a parent spliced covers the frames of its elements.
void frameSplicedForEach(LaidOutNode& node, const Rect& parentFrame) {
  for (LaidOutNode& child : node.children) {
    if (!primitiveAs<views::ForEach>(child) || !child.node->modifiers.empty()) continue;
    // Inner ones first, because their frames enter the union below.
    frameSplicedForEach(child, parentFrame);
    std::optional<Rect> united;
    for (const LaidOutNode& element : child.children) {
      united = united ? united->united(element.frame()) : element.frame();
    }
    // A spliced ForEach is not placed itself, so its frame is set here. Without elements it
    // becomes an empty rectangle at the parent's corner.
    child.layers.front() = united.value_or(Rect{parentFrame.x, parentFrame.y, 0, 0});
  }
}

}  // namespace

std::vector<LaidOutNode*> arrangedChildren(LaidOutNode& node) {
  std::vector<LaidOutNode*> out;
  collectArranged(node, out);
  return out;
}

// The flags keep an absent length apart from an offered 0, which would otherwise share a key.
// Nodes are told apart by address, so the tree must not move while the caches are in use.
LayoutEngine::Key LayoutEngine::keyOf(const LaidOutNode& node, std::size_t layer, Proposal p) {
  return {
      &node, layer, p.width ? 1 : 0, p.width.value_or(0), p.height ? 1 : 0, p.height.value_or(0)};
}

// Layer 0 is the primitive and layer k the result of modifier k - 1. A stack may try several
// proposals on one child, and placing asks again, so without the cache the work would multiply
// with each level of nesting.
Size LayoutEngine::measure(LaidOutNode& node, std::size_t layer, Proposal proposal) {
  const Key key = keyOf(node, layer, proposal);
  if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
  const Size size =
      layer == 0 ? measurePrimitive(node, proposal) : measureModifier(node, layer, proposal);
  sizes_.emplace(key, size);
  return size;
}

std::shared_ptr<const ShapedText> LayoutEngine::shapeText(LaidOutNode& node, Proposal p) {
  const Key key = keyOf(node, 0, p);
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  const Environment& env = node.environment;
  TextRequest request{primitiveAs<views::Text>(node)->text, resolveTypeface(env.font), env.tracking,
                      env.textCase, env.multilineTextAlignment};
  std::optional<double> width;
  // An absent or infinite width sets no wrapping width.
  if (p.width && std::isfinite(*p.width)) width = *p.width;
  // Clamped before it is narrowed to int, so a limit of 0 or less still gives one line. Here 0
  // stands for no limit.
  int maxLines =
      env.lineLimit ? static_cast<int>(std::clamp<int64_t>(*env.lineLimit, 1, 10000)) : 0;
  if (width && p.height && std::isfinite(*p.height)) {
    // No more lines than the offered height holds, and always at least one.
    const double line = typesetter_.lineHeight(request.face);
    // The 0.01 forgives rounding: a height of 40 with lines of 20.003 still fits 2 lines, where a
    // bare division would give 1.
    const int fit = std::max(1, static_cast<int>(std::floor((*p.height + 0.01) / line)));
    maxLines = maxLines > 0 ? std::min(maxLines, fit) : fit;
  }
  auto shaped = typesetter_.shape(request, width, maxLines);
  if (width && p.height && std::isfinite(*p.height)) {
    // Lines in another script's face can stand taller than this face's own (Arabic, Devanagari,
    // emoji): drop the lines that still overflow the offered height, keeping at least one. Each
    // try asks for fewer lines than the one before, so the dropping ends.
    for (int lines = shaped->lineCount() - 1;
         lines >= 1 && shaped->size().height > *p.height + 0.01; --lines) {
      shaped = typesetter_.shape(request, width, lines);
    }
  }
  // Stored under the original proposal, after lines were dropped, so placing gets the shortened
  // text too.
  texts_.emplace(key, shaped);
  return shaped;
}

std::shared_ptr<const ShapedText> LayoutEngine::shapeSymbol(const LaidOutNode& node) {
  const auto* image = primitiveAs<views::Image>(node);
  const auto glyph = symbolGlyph(image->systemName);
  if (!glyph) return nullptr;
  return typesetter_.shapeSymbol(*glyph, fontPointSize(node.environment));
}

// Gives the size of the bare primitive, before its modifiers. Stacks leave the sharing out of
// lengths to arrangeStack, which measures child i through the callback.
Size LayoutEngine::measurePrimitive(LaidOutNode& node, Proposal p) {
  if (auto stack = stackShape(node)) {
    auto children = arrangedChildren(node);
    return arrangeStack(stack->axis, stack->spacing, p, stackItems(children),
                        [&](std::size_t i, Proposal offer) { return measure(*children[i], offer); })
        .size;
  }
  if (overlayingAlignment(node)) {
    Size size;
    // Each child is offered the whole proposal, and the largest width and height are taken
    // separately: 30 by 10 with 20 by 40 gives 30 by 40.
    for (LaidOutNode* child : arrangedChildren(node)) {
      const Size s = measure(*child, p);
      size = {std::max(size.width, s.width), std::max(size.height, s.height)};
    }
    return size;
  }
  if (const auto* spacer = primitiveAs<views::Spacer>(node)) {
    const double least = spacerMinimum(*spacer);
    // Without an offer the spacer stays at its minimum; an offer below the minimum does not shrink
    // it.
    const auto grow = [least](std::optional<double> offer) {
      return offer ? std::max(least, *offer) : least;
    };
    // Zero across the stack, so that a spacer does not widen a column or heighten a row. Outside a
    // stack it grows both ways.
    if (node.arrangedAlong == Axis::vertical) return {0, grow(p.height)};
    if (node.arrangedAlong == Axis::horizontal) return {grow(p.width), 0};
    return {grow(p.width), grow(p.height)};
  }
  if (primitiveAs<views::Divider>(node)) {
    // The line runs across its stack: upright in a row, level elsewhere.
    if (node.arrangedAlong == Axis::horizontal) return {1, finiteOr(p.height, 0)};
    return {finiteOr(p.width, 0), 1};
  }
  if (primitiveAs<views::Text>(node)) return shapeText(node, p)->size();
  if (const auto* image = primitiveAs<views::Image>(node)) {
    // Counts wherever it stands among the modifiers, since the primitive is measured before its
    // modifiers' own layers are.
    const bool resizable = std::any_of(
        node.node->modifiers.begin(), node.node->modifiers.end(),
        [](const views::Modifier& m) { return std::holds_alternative<views::Resizable>(m); });
    Size natural;
    if (image->isSymbol()) {
      // A symbol that is not drawn keeps a natural size of 0 by 0.
      if (isDrawnSymbol(image->systemName)) {
        const double side = fontPointSize(node.environment);
        natural = {side, side};
      }
    } else {
      natural = {static_cast<double>(image->decoded->fileWidth),
                 static_cast<double>(image->decoded->fileHeight)};
    }
    // A fixed image ignores the proposal and may overflow its parent.
    if (!resizable) return natural;
    return {finiteOr(p.width, natural.width), finiteOr(p.height, natural.height)};
  }
  // Shapes take what they are offered.
  return {finiteOr(p.width, 10), finiteOr(p.height, 10)};
}

// Turns the proposal into one for the layer below, measures that layer, then derives this layer's
// size from the answer. Modifiers not handled here leave both the proposal and the size unchanged.
Size LayoutEngine::measureModifier(LaidOutNode& node, std::size_t layer, Proposal p) {
  const views::Modifier& modifier = node.node->modifiers[layer - 1];
  if (const auto* frame = std::get_if<views::Frame>(&modifier)) {
    return frameSize(*frame, p, measure(node, layer - 1, frameContentProposal(*frame, p)));
  }
  if (const auto* padding = std::get_if<views::Padding>(&modifier)) {
    const Insets insets = paddingInsets(*padding);
    return outsetSize(measure(node, layer - 1, insetProposal(p, insets)), insets);
  }
  if (const auto* aspect = std::get_if<views::AspectRatio>(&modifier)) {
    // The empty proposal asks for the ideal size, which supplies the ratio. The content is then
    // measured again at the target, and what it answers is the size of this layer.
    const Size ideal = measure(node, layer - 1, Proposal{});
    const Size target = aspectSize(aspect->contentMode, ideal, p);
    return measure(node, layer - 1, Proposal{target.width, target.height});
  }
  return measure(node, layer - 1, p);
}

// `proposal` must be the one the parent measured with, as another could give a size that does not
// fit the chosen origin. Placing the outermost layer works down through the others to the
// primitive.
void LayoutEngine::place(LaidOutNode& node, std::size_t layer, Proposal proposal, Point origin) {
  const Size size = measure(node, layer, proposal);
  const Rect frame{origin.x, origin.y, size.width, size.height};
  node.layers[layer] = frame;
  if (layer == 0) {
    placePrimitive(node, proposal, frame);
  } else {
    placeModifier(node, layer, proposal, frame);
  }
}

void LayoutEngine::placePrimitive(LaidOutNode& node, Proposal p, const Rect& frame) {
  if (auto stack = stackShape(node)) {
    auto children = arrangedChildren(node);
    // Arranged again rather than remembered from measuring; the children's sizes come from the
    // cache where the offers repeat.
    const StackArrangement arrangement =
        arrangeStack(stack->axis, stack->spacing, p, stackItems(children),
                     [&](std::size_t i, Proposal offer) { return measure(*children[i], offer); });
    for (std::size_t i = 0; i < children.size(); ++i) {
      const Size s = arrangement.sizes[i];
      Point origin;
      // The offsets run along the stack's axis, so the alignment supplies just the other
      // coordinate.
      if (stack->axis == Axis::vertical) {
        origin = {alignedOrigin(stack->crossAlignment, frame, s).x,
                  frame.y + arrangement.offsets[i]};
      } else {
        origin = {frame.x + arrangement.offsets[i],
                  alignedOrigin(stack->crossAlignment, frame, s).y};
      }
      place(*children[i], arrangement.proposals[i], origin);
    }
    // Needs the elements' final frames, so it comes after they are placed.
    frameSplicedForEach(node, frame);
    return;
  }
  if (auto alignment = overlayingAlignment(node)) {
    for (LaidOutNode* child : arrangedChildren(node)) {
      place(*child, p, alignedOrigin(*alignment, frame, measure(*child, p)));
    }
    frameSplicedForEach(node, frame);
    return;
  }
  if (primitiveAs<views::Text>(node)) {
    // Kept on the node when placing, not when measuring, because a text may be measured under
    // several proposals and the last one tried need not be the one it is placed with.
    node.shaped = shapeText(node, p);
  } else if (const auto* image = primitiveAs<views::Image>(node); image && image->isSymbol()) {
    node.shaped = shapeSymbol(node);
  }
}

// Mirrors measureModifier case by case; a modifier that changes the proposal or size there needs
// the matching step here.
void LayoutEngine::placeModifier(LaidOutNode& node, std::size_t layer, Proposal p,
                                 const Rect& frame) {
  const views::Modifier& modifier = node.node->modifiers[layer - 1];
  if (const auto* f = std::get_if<views::Frame>(&modifier)) {
    const Proposal inner = frameContentProposal(*f, p);
    const Size content = measure(node, layer - 1, inner);
    place(node, layer - 1, inner,
          alignedOrigin(f->alignment.value_or(Alignment::center), frame, content));
    return;
  }
  if (const auto* padding = std::get_if<views::Padding>(&modifier)) {
    const Insets insets = paddingInsets(*padding);
    place(node, layer - 1, insetProposal(p, insets),
          {frame.x + insets.leading, frame.y + insets.top});
    return;
  }
  if (const auto* aspect = std::get_if<views::AspectRatio>(&modifier)) {
    const Size target = aspectSize(aspect->contentMode, measure(node, layer - 1, Proposal{}), p);
    const Proposal inner{target.width, target.height};
    place(node, layer - 1, inner,
          alignedOrigin(Alignment::center, frame, measure(node, layer - 1, inner)));
    return;
  }
  // These modifiers add no room, so the content shares this layer's origin and proposal.
  place(node, layer - 1, p, {frame.x, frame.y});
  if (const auto* overlay = std::get_if<views::Overlay>(&modifier)) {
    for (LaidOutNode& content : node.overlays) {
      // A node can have several overlay modifiers, and each places its own content against the
      // frame of its own layer.
      if (content.overlayOf != layer - 1) continue;
      // The overlay is offered the finished frame, so its size does not affect the node's; larger
      // content sticks out.
      const Proposal offer{frame.width, frame.height};
      place(content, offer, alignedOrigin(overlay->alignment, frame, measure(content, offer)));
    }
  }
}

}  // namespace orvane::render
