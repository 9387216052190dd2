#pragma once
// The two passes over a laid-out tree: measuring a node for a proposal (remembered, since stacks
// ask their children several times) and placing it, which writes the frames.
#include <cstddef>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "render/layout.hpp"

namespace orvane::render {

class LayoutEngine {
 public:
  explicit LayoutEngine(const Typesetter& typesetter) : typesetter_(typesetter) {}

  // The size of `node` seen from outside its first `layer` modifiers (layer 0: the primitive).
  Size measure(LaidOutNode& node, std::size_t layer, Proposal proposal);
  Size measure(LaidOutNode& node, Proposal proposal) {
    return measure(node, node.layers.size() - 1, proposal);
  }
  // Measures, then writes the frames of that layer, the layers inside it and the children.
  void place(LaidOutNode& node, std::size_t layer, Proposal proposal, Point origin);
  void place(LaidOutNode& node, Proposal proposal, Point origin) {
    place(node, node.layers.size() - 1, proposal, origin);
  }

 private:
  using Key = std::tuple<const LaidOutNode*, std::size_t, int, double, int, double>;
  static Key keyOf(const LaidOutNode& node, std::size_t layer, Proposal proposal);

  Size measurePrimitive(LaidOutNode& node, Proposal proposal);
  Size measureModifier(LaidOutNode& node, std::size_t layer, Proposal proposal);
  void placePrimitive(LaidOutNode& node, Proposal proposal, const Rect& frame);
  void placeModifier(LaidOutNode& node, std::size_t layer, Proposal proposal, const Rect& frame);

  std::shared_ptr<const ShapedText> shapeText(LaidOutNode& node, Proposal proposal);
  std::shared_ptr<const ShapedText> shapeSymbol(const LaidOutNode& node);

  const Typesetter& typesetter_;
  std::map<Key, Size> sizes_;
  std::map<Key, std::shared_ptr<const ShapedText>> texts_;
};

// The children a stack (or a ZStack or Link) arranges: its own, with the elements of any ForEach
// without modifiers standing in its place.
std::vector<LaidOutNode*> arrangedChildren(LaidOutNode& node);

}  // namespace orvane::render
