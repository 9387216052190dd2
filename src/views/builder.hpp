#pragma once
// One builder for every node type: each view and section renderer is a short function over these.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "views/localization.hpp"
#include "views/node.hpp"

namespace orvane::views {

// Children in order; an absent optional child is left out of the tree altogether.
class Children {
 public:
  Children() = default;
  Children& add(Node n) {
    nodes_.push_back(std::move(n));
    return *this;
  }
  Children& add(std::optional<Node> n) {
    if (n) nodes_.push_back(std::move(*n));
    return *this;
  }
  Children& add(std::vector<Node> ns) {
    for (Node& n : ns) nodes_.push_back(std::move(n));
    return *this;
  }
  template <class... Ns>
  static std::vector<Node> of(Ns&&... ns) {
    Children c;
    (c.add(std::forward<Ns>(ns)), ...);
    return std::move(c.nodes_);
  }
  std::vector<Node> take() && { return std::move(nodes_); }

 private:
  std::vector<Node> nodes_;
};

inline Node node(Primitive p, std::vector<Node> children = {}) {
  return Node{std::move(p), std::move(children), {}, std::nullopt};
}

template <class... Ns>
Node vstack(HorizontalAlignment a, std::optional<double> spacing, Ns&&... children) {
  return node(VStack{a, spacing}, Children::of(std::forward<Ns>(children)...));
}
template <class... Ns>
Node hstack(VerticalAlignment a, std::optional<double> spacing, Ns&&... children) {
  return node(HStack{a, spacing}, Children::of(std::forward<Ns>(children)...));
}
template <class... Ns>
Node zstack(Alignment a, Ns&&... children) {
  return node(ZStack{a}, Children::of(std::forward<Ns>(children)...));
}
inline Node spacer(std::optional<double> minLength = std::nullopt) {
  return node(Spacer{minLength});
}
inline Node divider() {
  return node(Divider{});
}

// One child per element; `content(element, position)` gives the element's views, all of which
// carry `identity(element, position)`.
template <class Range, class IdentityOf, class Content>
Node forEach(const Range& elements, IdentityOf identity, Content content) {
  std::vector<Node> children;
  int64_t position = 0;
  for (const auto& element : elements) {
    const Identity id = identity(element, position);
    for (Node& child : Children::of(content(element, position))) {
      child.id = id;
      children.push_back(std::move(child));
    }
    ++position;
  }
  return node(ForEach{}, std::move(children));
}

// A value shown unchanged.
inline Node verbatim(std::string text) {
  return node(Text{std::move(text), true, {}});
}
// A localized key, with its arguments interpolated into the translation (or into the key).
inline Node localized(std::string key, std::vector<LocalizedArgument> args = {}) {
  std::string shown = interpolate(activeTranslations().format(key), args);
  return node(Text{std::move(shown), false, std::move(key)});
}
// A localized key whose wording follows a count: the translation's plural form for `count`, with
// the count as the first argument and `more` after it.
inline Node localizedCount(std::string key, int64_t count, std::vector<LocalizedArgument> more) {
  std::vector<LocalizedArgument> args{count};
  args.insert(args.end(), std::make_move_iterator(more.begin()),
              std::make_move_iterator(more.end()));
  std::string shown = interpolate(activeTranslations().format(key, count), args);
  return node(Text{std::move(shown), false, std::move(key)});
}

inline Node systemImage(std::string name) {
  return node(Image{std::move(name), {}, nullptr});
}
inline Node decodedImage(std::string file, std::shared_ptr<const DecodedImage> image) {
  return node(Image{{}, std::move(file), std::move(image)});
}
inline Node circle() {
  return node(Circle{});
}
inline Node capsule(RoundedCornerStyle style = RoundedCornerStyle::continuous) {
  return node(Capsule{style});
}
inline Node roundedRectangle(double cornerRadius,
                             RoundedCornerStyle style = RoundedCornerStyle::continuous) {
  return node(RoundedRectangle{cornerRadius, style});
}
inline Node link(std::optional<std::string> destination, Node label) {
  return node(Link{std::move(destination)}, Children::of(std::move(label)));
}

}  // namespace orvane::views
