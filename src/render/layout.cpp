/*
 * Builds a tree of laid-out nodes that mirrors the view tree, then has the engine measure and
 * place it within the widget's content area. Building settles what each node inherits: its
 * environment and the axis its parent arranges it along. The laid-out nodes point into the view
 * tree, so the result carries both.
 */
#include "render/layout.hpp"

#include <algorithm>

#include "render/layout_engine.hpp"
#include "render/layout_modifiers.hpp"

namespace orvane::render {
namespace {

// The axis along which a node arranges its children, as the children see it.
std::optional<Axis> childAxis(const LaidOutNode& n) {
  const auto& p = n.node->primitive;
  if (std::holds_alternative<views::VStack>(p)) return Axis::vertical;
  if (std::holds_alternative<views::HStack>(p)) return Axis::horizontal;
  if (std::holds_alternative<views::ForEach>(p)) {
    // Spliced into its parent, its elements are arranged by the parent; alone, it stacks them.
    return n.node->modifiers.empty() ? n.arrangedAlong : Axis::vertical;
  }
  return std::nullopt;
}

LaidOutNode build(const views::Node& node, const Environment& outside,
                  std::optional<Axis> arrangedAlong) {
  LaidOutNode out;
  out.node = &node;
  out.arrangedAlong = arrangedAlong;
  // One rectangle more than there are modifiers, so a node without modifiers still has one.
  out.layers.assign(node.modifiers.size() + 1, Rect{});
  // From the outermost modifier inwards: each overlay sees what the modifiers outside it set.
  Environment env = outside;
  for (std::size_t k = node.modifiers.size(); k-- > 0;) {
    if (const auto* overlay = std::get_if<views::Overlay>(&node.modifiers[k])) {
      if (overlay->content) {
        LaidOutNode content = build(*overlay->content, env, std::nullopt);
        // Records which modifier the overlay came from, as overlays without content are skipped
        // and positions in the two lists can differ.
        content.overlayOf = k;
        out.overlays.push_back(std::move(content));
      }
    }
    // Applied after the overlay test, so an overlay misses the modifiers nearer the content. With
    // modifiers [overlay A, font, overlay B], A sees the font and B does not.
    env = applyModifier(std::move(env), node.modifiers[k]);
  }
  // The loop ran from the last modifier to the first; reversing puts the overlays back in modifier
  // order.
  std::reverse(out.overlays.begin(), out.overlays.end());
  out.environment = env;
  const std::optional<Axis> axis = childAxis(out);
  out.children.reserve(node.children.size());
  for (const views::Node& child : node.children) {
    out.children.push_back(build(child, out.environment, axis));
  }
  return out;
}

void walk(const LaidOutNode& node, int depth,
          const std::function<void(const LaidOutNode&, int)>& visit) {
  // A node is visited before its children, and its children before its overlays; both count as one
  // level deeper.
  visit(node, depth);
  for (const LaidOutNode& child : node.children) walk(child, depth + 1, visit);
  for (const LaidOutNode& overlay : node.overlays) walk(overlay, depth + 1, visit);
}

}  // namespace

WidgetLayout layoutWidget(views::Node tree, catalogue::WidgetFamily family,
                          const Typesetter& typesetter) {
  return layoutWidget(std::move(tree), widgetGeometry(family), typesetter);
}

WidgetLayout layoutWidget(views::Node tree, const WidgetGeometry& geometry,
                          const Typesetter& typesetter) {
  WidgetLayout layout;
  layout.geometry = geometry;
  // The tree moves to its final place on the heap before build takes addresses in it, so those
  // pointers stay valid when the layout is returned.
  layout.tree = std::make_shared<const views::Node>(std::move(tree));
  layout.root = build(*layout.tree, Environment{}, std::nullopt);
  LayoutEngine engine(typesetter);
  const Rect content = geometry.content();
  const Proposal offer{content.width, content.height};
  // Measuring comes first because centring needs the size; placing then repeats the same offer.
  const Size size = engine.measure(layout.root, offer);
  engine.place(layout.root, offer, alignedOrigin(views::Alignment::center, content, size));
  return layout;
}

void forEachLaidOut(const LaidOutNode& root,
                    const std::function<void(const LaidOutNode&, int)>& visit) {
  walk(root, 0, visit);
}

}  // namespace orvane::render
