/*
 * Carries proposals inward and sizes outward across one modifier, holding no state and knowing
 * nothing of the tree. Frames and padding have a pair of functions each: one derives what the
 * content is offered, the other turns the content's answer into the outer size, so the two must be
 * changed together. The aspect-ratio function gives a target to offer the content, and alignment
 * then places content of known size in its container.
 */
#include "render/layout_modifiers.hpp"

#include <algorithm>
#include <cmath>

namespace orvane::render {
namespace {

// No offer stays no offer. The upper bound is applied last, so it wins over a larger lower one.
std::optional<double> clampOffer(std::optional<double> offered, std::optional<double> lower,
                                 std::optional<double> upper) {
  if (!offered) return offered;
  double v = *offered;
  if (lower) v = std::max(*lower, v);
  if (upper) v = std::min(*upper, v);
  return v;
}

double flexibleLength(double content, std::optional<double> offered, std::optional<double> lower,
                      std::optional<double> upper) {
  // An infinite bound takes the whole offer, even when the content is larger: the content is
  // then aligned in it and overflows on the far side of the alignment.
  if (upper && std::isinf(*upper) && offered && std::isfinite(*offered)) {
    return lower ? std::max(*lower, *offered) : *offered;
  }
  // Here the bounds decide which way the length may give: with only a lower bound of 50, content
  // of 120 offered 80 shrinks to 80; with only an upper bound of 200, content of 60 offered 150
  // grows to 150.
  double v = content;
  if (lower) v = std::max(*lower, std::min(v, offered.value_or(v)));
  if (upper) v = std::min(*upper, std::max(v, offered.value_or(v)));
  return v;
}

}  // namespace

Proposal frameContentProposal(const views::Frame& frame, Proposal offered) {
  if (!frame.flexible) {
    return {frame.width ? frame.width : offered.width,
            frame.height ? frame.height : offered.height};
  }
  return {clampOffer(offered.width, frame.minWidth, frame.maxWidth),
          clampOffer(offered.height, frame.minHeight, frame.maxHeight)};
}

Size frameSize(const views::Frame& frame, Proposal offered, Size content) {
  if (!frame.flexible) {
    return {frame.width.value_or(content.width), frame.height.value_or(content.height)};
  }
  return {flexibleLength(content.width, offered.width, frame.minWidth, frame.maxWidth),
          flexibleLength(content.height, offered.height, frame.minHeight, frame.maxHeight)};
}

Insets paddingInsets(const views::Padding& padding) {
  const double l = padding.length;
  using E = views::Edges;
  switch (padding.edges) {
    case E::all:
      return {l, l, l, l};
    case E::horizontal:
      return {0, l, 0, l};
    case E::vertical:
      return {l, 0, l, 0};
    case E::top:
      return {l, 0, 0, 0};
    case E::bottom:
      return {0, 0, l, 0};
    case E::leading:
      return {0, l, 0, 0};
    case E::trailing:
      break;
  }
  return {0, 0, 0, l};
}

Proposal insetProposal(Proposal offered, const Insets& insets) {
  Proposal p = offered;
  // Floored at 0, so 16 on each side turns an offer of 20 into 0, not -12. An absent length stays
  // absent.
  if (p.width) p.width = std::max(0.0, *p.width - insets.leading - insets.trailing);
  if (p.height) p.height = std::max(0.0, *p.height - insets.top - insets.bottom);
  return p;
}

Size outsetSize(Size content, const Insets& insets) {
  return {content.width + insets.leading + insets.trailing,
          content.height + insets.top + insets.bottom};
}

Size aspectSize(views::ContentMode mode, Size ideal, Proposal offered) {
  // Negated so that NaN is turned away along with 0, which the divisions below could not take.
  if (!(ideal.width > 0 && ideal.height > 0)) return ideal;
  const bool fill = mode == views::ContentMode::fill;
  std::optional<double> scale;
  if (offered.width && offered.height) {
    const double sx = *offered.width / ideal.width, sy = *offered.height / ideal.height;
    // An ideal of 200 by 100 offered 100 by 100 becomes 100 by 50 when fitting and stays 200 by
    // 100 when filling.
    scale = fill ? std::max(sx, sy) : std::min(sx, sy);
  } else if (offered.width) {
    scale = *offered.width / ideal.width;
  } else if (offered.height) {
    scale = *offered.height / ideal.height;
  }
  if (!scale || std::isnan(*scale)) return ideal;
  return {ideal.width * *scale, ideal.height * *scale};
}

Point alignedOrigin(views::Alignment alignment, const Rect& container, Size content) {
  using A = views::Alignment;
  double fx = 0.5, fy = 0.5;
  switch (alignment) {
    case A::center:
      break;
    case A::leading:
      fx = 0;
      break;
    case A::trailing:
      fx = 1;
      break;
    case A::top:
      fy = 0;
      break;
    case A::bottom:
      fy = 1;
      break;
    case A::topLeading:
      fx = 0, fy = 0;
      break;
    case A::topTrailing:
      fx = 1, fy = 0;
      break;
    case A::bottomLeading:
      fx = 0, fy = 1;
      break;
    case A::bottomTrailing:
      fx = 1, fy = 1;
      break;
  }
  // The factors share out the spare length: 60 wide in 100 starts at 0, 20 or 40. For wider
  // content the spare length is negative, so centred content overhangs both sides equally.
  return {container.x + (container.width - content.width) * fx,
          container.y + (container.height - content.height) * fy};
}

}  // namespace orvane::render
