/*
 * Divides a stack's length among its children and lines them up, asking a callback for each
 * child's size at an offer. With a finite length the ordinary children are settled before the
 * spacers, which get what those leave; offsets are then summed in source order, whatever order the
 * children were asked in. An ordinary child is asked three times in that case, so the callback has
 * to answer the same offer alike.
 */
#include "render/layout_stack.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::render {
namespace {

double along(Axis axis, Size s) {
  return axis == Axis::horizontal ? s.width : s.height;
}
double across(Axis axis, Size s) {
  return axis == Axis::horizontal ? s.height : s.width;
}

Proposal offer(Axis axis, std::optional<double> length, Proposal outer) {
  return axis == Axis::horizontal ? Proposal{length, outer.height} : Proposal{outer.width, length};
}

}  // namespace

StackArrangement arrangeStack(Axis axis, double spacing, Proposal proposal,
                              const std::vector<StackItem>& items, const MeasureChild& measure) {
  const std::size_t n = items.size();
  StackArrangement out;
  out.proposals.resize(n);
  out.sizes.resize(n);
  out.offsets.resize(n);
  if (n == 0) return out;
  // The early return above keeps n - 1 from wrapping round.
  const double spacingTotal = spacing * static_cast<double>(n - 1);
  const std::optional<double> length = axis == Axis::horizontal ? proposal.width : proposal.height;
  constexpr double kInfinite = std::numeric_limits<double>::infinity();

  if (!length || std::isinf(*length)) {
    // Asked for the ideal length, or for everything: every child gets the same question.
    for (std::size_t i = 0; i < n; ++i) {
      out.proposals[i] = offer(axis, length, proposal);
      out.sizes[i] = measure(i, out.proposals[i]);
    }
  } else {
    std::vector<std::size_t> others, spacers;
    double reserved = spacingTotal;
    for (std::size_t i = 0; i < n; ++i) {
      if (items[i].isSpacer) {
        spacers.push_back(i);
        reserved += items[i].minLength;
      } else {
        others.push_back(i);
      }
    }
    std::vector<double> flexibility(n, 0);
    for (std::size_t i : others) {
      const double least = along(axis, measure(i, offer(axis, 0.0, proposal)));
      // A child that fills everything answers infinity here and sorts last; one of fixed length
      // scores 0 and goes first.
      const double most = along(axis, measure(i, offer(axis, kInfinite, proposal)));
      flexibility[i] = most - least;
    }
    // Stable, so equally flexible children are asked in source order.
    std::stable_sort(others.begin(), others.end(),
                     [&](std::size_t a, std::size_t b) { return flexibility[a] < flexibility[b]; });
    double left = *length - reserved;
    double used = spacingTotal;
    for (std::size_t k = 0; k < others.size(); ++k) {
      const std::size_t i = others[k];
      // What a child leaves goes to those after it: 284 among three offers 94.67, and if the first
      // takes 50 the next is offered 117. A child that overran can make `left` negative, hence the
      // floor.
      const double share = std::max(0.0, left) / static_cast<double>(others.size() - k);
      out.proposals[i] = offer(axis, share, proposal);
      out.sizes[i] = measure(i, out.proposals[i]);
      left -= along(axis, out.sizes[i]);
      used += along(axis, out.sizes[i]);
    }
    // Based on the lengths really taken; the spacers' reserved minimums are not subtracted, as
    // they are the spacers' to use.
    double free = *length - used;
    for (std::size_t k = 0; k < spacers.size(); ++k) {
      const std::size_t i = spacers[k];
      const double share = std::max(0.0, free) / static_cast<double>(spacers.size() - k);
      out.proposals[i] = offer(axis, std::max(share, items[i].minLength), proposal);
      out.sizes[i] = measure(i, out.proposals[i]);
      free -= along(axis, out.sizes[i]);
    }
  }

  double position = 0, thickness = 0;
  for (std::size_t i = 0; i < n; ++i) {
    out.offsets[i] = position;
    // The last child adds no spacing, so `position` ends as the stack's length, which can differ
    // from the proposed one.
    position += along(axis, out.sizes[i]) + (i + 1 < n ? spacing : 0);
    thickness = std::max(thickness, across(axis, out.sizes[i]));
  }
  out.size = axis == Axis::horizontal ? Size{position, thickness} : Size{thickness, position};
  return out;
}

}  // namespace orvane::render
