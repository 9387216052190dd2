#pragma once
// How a stack shares its length among its children.
//
// Every child but the spacers is offered, least flexible first, an equal share of the length
// that is still left once the spacing and the spacers' minimum lengths are set aside; how
// flexible a child is is how much longer it gets when offered everything than when offered
// nothing. The spacers then share what is free, each at least its minimum length.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "render/geometry.hpp"
#include "render/layout.hpp"

namespace orvane::render {

struct StackItem {
  bool isSpacer = false;
  double minLength = 0;  // spacers only
};

struct StackArrangement {
  std::vector<Proposal> proposals;  // what each child was offered
  std::vector<Size> sizes;          // what each child chose
  std::vector<double> offsets;      // each child's start along the axis
  Size size;                        // the stack's own size
};

using MeasureChild = std::function<Size(std::size_t child, Proposal proposal)>;

StackArrangement arrangeStack(Axis axis, double spacing, Proposal proposal,
                              const std::vector<StackItem>& items, const MeasureChild& measure);

// The platform's spacing between stacked neighbours, and a spacer's minimum length when it sets
// none.
inline constexpr double kDefaultSpacing = 8;

}  // namespace orvane::render
