#pragma once
// The arithmetic of the modifiers that change a view's size: frames, padding and aspect ratio,
// and where aligned content sits.
#include "render/geometry.hpp"
#include "views/node.hpp"

namespace orvane::render {

// What a frame offers its content: a fixed length where it sets one, else the offer it got
// (kept within a flexible frame's bounds).
Proposal frameContentProposal(const views::Frame& frame, Proposal offered);
// The frame's own size around content of `content` size. A flexible bound that is infinite
// takes all that was offered, no more and no less.
Size frameSize(const views::Frame& frame, Proposal offered, Size content);

struct Insets {
  double top = 0, leading = 0, bottom = 0, trailing = 0;
};
Insets paddingInsets(const views::Padding& padding);
Proposal insetProposal(Proposal offered, const Insets& insets);
Size outsetSize(Size content, const Insets& insets);

// The size an aspect-ratio modifier gives content whose ideal size is `ideal`: scaled to fill
// the offer (`fill`, overflowing one axis) or to fit inside it (`fit`).
Size aspectSize(views::ContentMode mode, Size ideal, Proposal offered);

// The top-left corner of content of `content` size aligned in `container`.
Point alignedOrigin(views::Alignment alignment, const Rect& container, Size content);

}  // namespace orvane::render
