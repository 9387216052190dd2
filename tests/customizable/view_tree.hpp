/*
 * Gives the tests a colour scheme to render with and the means to take the resulting node tree
 * apart. A test renders a section or the widget, then either picks out a primitive or modifier and
 * compares it, or turns two trees into signature strings and compares those. The pickers build on
 * one another: all gathers modifiers by type, first takes the earliest, and the font and colour
 * readers unwrap that. Nodes are only read, and no state is shared between calls. Everything is
 * inline or a template, so several test files can include it.
 */
#pragma once
// Reading view trees in the customizable widget's tests.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "customizable/color_scheme.hpp"
#include "views/hex_color.hpp"
#include "views/node.hpp"

namespace orvane::customizable::fixtures {

// Four colours that cannot be mistaken for one another.
inline CustomizableWidgetColorScheme distinctScheme() {
  // The order is background, primary, secondary, accent, style. The background has a leading # and
  // the others do not, so both spellings of a hex colour get used.
  return {"#AABBCC", "112233", "445566", "778899", "solid"};
}
// Expected colours are parsed from the scheme, so these helpers say which colour was used and not
// whether the parsing is right.
inline views::Color primaryOf(const CustomizableWidgetColorScheme& s) {
  return views::colorFromHex(s.primary);
}
inline views::Color secondaryOf(const CustomizableWidgetColorScheme& s) {
  return views::colorFromHex(s.secondary);
}
inline views::Color accentOf(const CustomizableWidgetColorScheme& s) {
  return views::colorFromHex(s.accent);
}

template <class P>
bool is(const views::Node& n) {
  // True for exactly the type held by the variant.
  return std::holds_alternative<P>(n.primitive);
}

template <class P>
const P& as(const views::Node& n) {
  // A failed expectation is recorded but does not stop the test, so a usable object still has to
  // be returned.
  EXPECT_TRUE(is<P>(n));
  // Static so that the returned reference stays valid. P must therefore be default constructible.
  // On a match the reference points into the node, which has to outlive it.
  static const P kNone{};
  return is<P>(n) ? std::get<P>(n.primitive) : kNone;
}

// The modifiers of one kind on a node, in applied order.
template <class M>
std::vector<M> all(const views::Node& n) {
  std::vector<M> out;
  for (const auto& m : n.modifiers) {
    if (std::holds_alternative<M>(m)) out.push_back(std::get<M>(m));
  }
  return out;
}

template <class M>
std::optional<M> first(const views::Node& n) {
  // If a modifier was applied twice, the earlier one is returned and the later one goes unseen;
  // use all when that matters.
  auto found = all<M>(n);
  if (found.empty()) return std::nullopt;
  return found.front();
}

// The shown text of every Text node, depth first.
inline void collectTexts(const views::Node& n, std::vector<std::string>& out) {
  // A node's own text comes before those of its children, which gives reading order.
  if (is<views::Text>(n)) out.push_back(std::get<views::Text>(n.primitive).text);
  for (const auto& c : n.children) collectTexts(c, out);
}
inline std::vector<std::string> texts(const views::Node& n) {
  std::vector<std::string> out;
  collectTexts(n, out);
  return out;
}

inline std::optional<views::Color> foregroundColor(const views::Node& n) {
  const auto style = first<views::ForegroundStyle>(n);
  // Empty for a missing style and also for a hierarchical one such as secondary; a test that
  // expects the latter must read ForegroundStyle itself.
  if (!style || !std::holds_alternative<views::Color>(style->style)) return std::nullopt;
  return std::get<views::Color>(style->style);
}

inline std::optional<views::Font> fontOf(const views::Node& n) {
  const auto f = first<views::FontModifier>(n);
  if (!f) return std::nullopt;
  return f->font;
}

// A description of a tree that tells apart any two trees the tests compare: primitives, texts,
// identities, and every modifier with the arguments that carry colours or geometry.
inline void describeColor(std::ostream& o, const views::Color& c) {
  // The enumerations are cast to int because a scoped enumeration has no stream output.
  o << "rgb(" << c.red << ',' << c.green << ',' << c.blue << ',' << c.opacityValue << ','
    << static_cast<int>(c.kind) << static_cast<int>(c.name) << ')';
}

inline void describe(std::ostream& o, const views::Node& n) {
  // The variant index tells the kinds of primitive apart. Only Text adds its contents, so a
  // stack's spacing, for example, does not show in the signature.
  o << 'P' << n.primitive.index();
  if (is<views::Text>(n)) {
    const auto& t = std::get<views::Text>(n.primitive);
    o << '"' << t.text << '"' << t.verbatim << t.key;
  }
  if (n.id) {
    o << "#";
    std::visit([&](const auto& v) { o << v; }, *n.id);
  }
  for (const auto& m : n.modifiers) {
    // A modifier without a branch below contributes just its index. Add a branch when a comparison
    // has to depend on its arguments.
    o << " M" << m.index();
    if (const auto* f = std::get_if<views::ForegroundStyle>(&m)) {
      if (const auto* c = std::get_if<views::Color>(&f->style))
        describeColor(o, *c);
      else
        o << static_cast<int>(std::get<views::HierarchicalStyle>(f->style));
    } else if (const auto* b = std::get_if<views::Background>(&m)) {
      describeColor(o, b->color);
    } else if (const auto* fill = std::get_if<views::Fill>(&m)) {
      describeColor(o, fill->color);
    } else if (const auto* s = std::get_if<views::Stroke>(&m)) {
      describeColor(o, s->color);
      o << s->lineWidth << static_cast<int>(s->lineCap);
    } else if (const auto* t = std::get_if<views::Trim>(&m)) {
      o << t->from << ':' << t->to;
    } else if (const auto* cb = std::get_if<views::ContainerBackground>(&m)) {
      describeColor(o, cb->color);
    }
  }
  // The brackets record the nesting: without them a child and a following sibling would read
  // alike.
  o << '[';
  for (const auto& c : n.children) describe(o, c);
  o << ']';
}

inline std::string signature(const views::Node& n) {
  std::ostringstream o;
  describe(o, n);
  return o.str();
}

}  // namespace orvane::customizable::fixtures
