#pragma once
// Finding nodes in a view tree and reading their modifiers, for assertions on structure.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "view_printers.hpp"
#include "views/node.hpp"

namespace orvane::views::testing {

// Every node of the tree in depth-first order, the root first. Overlay and clip-shape contents
// are not part of the walk.
inline void walk(const Node& root, const std::function<void(const Node&)>& visit) {
  visit(root);
  for (const Node& child : root.children) walk(child, visit);
}

inline std::vector<const Node*> findAll(const Node& root,
                                        const std::function<bool(const Node&)>& match) {
  std::vector<const Node*> out;
  walk(root, [&](const Node& n) {
    if (match(n)) out.push_back(&n);
  });
  return out;
}

template <class P>
bool is(const Node& n) {
  return std::holds_alternative<P>(n.primitive);
}
template <class P>
const P& as(const Node& n) {
  return std::get<P>(n.primitive);
}

template <class P>
std::vector<const Node*> findAllOf(const Node& root) {
  return findAll(root, [](const Node& n) { return is<P>(n); });
}

// The Text nodes showing exactly this text.
inline std::vector<const Node*> textsShowing(const Node& root, std::string_view shown) {
  return findAll(root, [&](const Node& n) { return is<Text>(n) && as<Text>(n).text == shown; });
}
// The one Text showing this text, or null when there is none or more than one.
inline const Node* textShowing(const Node& root, std::string_view shown) {
  const auto found = textsShowing(root, shown);
  return found.size() == 1 ? found.front() : nullptr;
}
// The first localized Text looked up under this key, or null when there is none.
inline const Node* textWithKey(const Node& root, std::string_view key) {
  const auto found = findAll(root, [&](const Node& n) {
    return is<Text>(n) && !as<Text>(n).verbatim && as<Text>(n).key == key;
  });
  return found.empty() ? nullptr : found.front();
}
inline const Node* symbol(const Node& root, std::string_view name) {
  const auto found = findAll(root, [&](const Node& n) {
    return is<Image>(n) && as<Image>(n).isSymbol() && as<Image>(n).systemName == name;
  });
  return found.size() == 1 ? found.front() : nullptr;
}

// The node's modifiers by name, in the order they were applied.
inline std::vector<std::string> modifierNames(const Node& n) {
  static constexpr std::array<std::string_view, 21> kNames = {"font",
                                                              "foregroundStyle",
                                                              "fill",
                                                              "stroke",
                                                              "trim",
                                                              "lineLimit",
                                                              "multilineTextAlignment",
                                                              "textCase",
                                                              "tracking",
                                                              "frame",
                                                              "padding",
                                                              "background",
                                                              "overlay",
                                                              "clipShape",
                                                              "opacity",
                                                              "rotationEffect",
                                                              "contentTransition",
                                                              "resizable",
                                                              "aspectRatio",
                                                              "widgetURL",
                                                              "containerBackground"};
  static_assert(std::variant_size_v<Modifier> == kNames.size());
  std::vector<std::string> out;
  for (const Modifier& m : n.modifiers) out.emplace_back(kNames[m.index()]);
  return out;
}

// The first modifier of a kind, or null.
template <class M>
const M* modifier(const Node& n) {
  for (const Modifier& m : n.modifiers) {
    if (const M* found = std::get_if<M>(&m)) return found;
  }
  return nullptr;
}
template <class M>
std::vector<M> modifiers(const Node& n) {
  std::vector<M> out;
  for (const Modifier& m : n.modifiers) {
    if (const M* found = std::get_if<M>(&m)) out.push_back(*found);
  }
  return out;
}

inline Color foregroundColor(const Node& n) {
  const auto* style = modifier<ForegroundStyle>(n);
  return style ? std::get<Color>(style->style) : Color{};
}
inline Font fontOf(const Node& n) {
  const auto* font = modifier<FontModifier>(n);
  return font ? font->font : Font{};
}

// The parent of a node in the tree, or null for the root or a node not in it.
inline const Node* parentOf(const Node& root, const Node* child) {
  const Node* parent = nullptr;
  walk(root, [&](const Node& n) {
    for (const Node& c : n.children) {
      if (&c == child) parent = &n;
    }
  });
  return parent;
}

}  // namespace orvane::views::testing
