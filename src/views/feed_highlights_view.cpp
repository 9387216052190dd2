// The feed highlights widget: the newest feed items, one row each, with thin dividers between.
#include <algorithm>
#include <span>

#include "views/builder.hpp"
#include "views/deep_link.hpp"
#include "views/empty_state.hpp"
#include "views/feed_thumbnail.hpp"
#include "views/item_accent_color.hpp"
#include "views/product_badge_label.hpp"
#include "views/relative_time_text.hpp"
#include "views/widget_header.hpp"
#include "views/widget_root.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using catalogue::WidgetFamily;
using records::FeedItemMock;

constexpr std::string_view kFeedLink = "orvane://feed";

// The thumbnail when it loads, else the item's symbol on a tile of its accent, else nothing.
std::optional<Node> leadingImage(const FeedItemMock& item, Color accent,
                                 const ViewEnvironment& env) {
  // A file name alone is not enough: when loading gives nothing, control falls through to the
  // symbol below.
  if (item.thumbnailFileName) {
    if (auto thumbnail = loadFeedThumbnail(*item.thumbnailFileName, env.host.appGroup)) {
      // Filling keeps the picture's proportions and may overflow the 24 by 24 frame, so the clip
      // comes last to cut off the excess and round the corners.
      return decodedImage(std::move(thumbnail->file), std::move(thumbnail->image))
          .resizable()
          .aspectRatio(ContentMode::fill)
          .frame(24, 24)
          .clipShape(roundedRectangle(4, RoundedCornerStyle::continuous));
    }
  }
  if (item.contentIcon) {
    // The frame precedes the background so that the tint covers the whole tile and not just the
    // symbol's own bounds.
    return systemImage(*item.contentIcon)
        .font(Font::system(11, FontWeight::semibold))
        .foregroundStyle(accent.opacity(0.8))
        .frame(24, 24)
        .background(accent.opacity(0.15))
        .clipShape(roundedRectangle(4, RoundedCornerStyle::continuous));
  }
  // Children leaves an absent node out, so the row keeps no empty slot for it and its title moves
  // up to the accent bar.
  return std::nullopt;
}

std::optional<Node> productBadge(const FeedItemMock& item, Color accent) {
  if (!item.productType) return std::nullopt;
  // Padding comes before the background, which makes the capsule extend past the text by 4 at the
  // sides and 1 above and below.
  return verbatim(std::string(productBadgeLabel(*item.productType)))
      .font(Font::system(8, FontWeight::bold, FontDesign::rounded))
      .foregroundStyle(accent)
      .padding(Edges::horizontal, 4)
      .padding(Edges::vertical, 1)
      .background(accent.opacity(0.15))
      .clipShape(capsule(RoundedCornerStyle::continuous));
}

// The rich card's fallback text, else the subtitle; only in rows that show a second line.
std::optional<Node> secondLine(const FeedItemMock& item, bool showSubtitle) {
  if (!showSubtitle) return std::nullopt;
  // Presence decides, not content: a fallback that is present but empty still wins over the
  // subtitle.
  const std::optional<std::string>& text =
      item.richCardFallback ? item.richCardFallback : item.subtitle;
  if (!text) return std::nullopt;
  return verbatim(*text)
      .font(Font::system(TextStyle::caption2, FontDesign::rounded))
      .foregroundStyle(kWhite.opacity(0.5))
      .lineLimit(1);
}

std::vector<Node> rowsAndDividers(const std::vector<FeedItemMock>& items, WidgetFamily family,
                                  const ViewEnvironment& env) {
  const bool large = family == WidgetFamily::systemLarge;
  // The minimum keeps the span inside the vector. Six items give 4 rows in the large family and 3
  // in any other; two items give 2 in both.
  const std::size_t shown = std::min<std::size_t>(items.size(), large ? 4 : 3);
  const std::span<const FeedItemMock> prefix(items.data(), shown);
  // A row and the divider after it come from one element, so forEach gives both the item's id as
  // identity. The lambdas may capture locals by reference because forEach runs them before it
  // returns.
  return Children::of(forEach(
      prefix, [](const FeedItemMock& item, int64_t) -> Identity { return item.id.text(); },
      [&](const FeedItemMock& item, int64_t i) {
        std::optional<Node> separator;
        // Compares with the rows shown, not with all items, so the last visible row has no
        // divider: with 3 shown, positions 0 and 1 get one.
        if (static_cast<std::size_t>(i) + 1 < shown) {
          separator =
              divider().background(kWhite.opacity(0.1)).padding(Edges::vertical, large ? 6 : 4);
        }
        return Children::of(FeedItemRow(item, large, env), std::move(separator));
      }));
}

}  // namespace

// Builds one row from the helpers above, working out the accent once so that the bar, the symbol
// tile and the badge agree. The caller's showSubtitle both permits the second line and sets the
// bar's height, 32 instead of 20, even when the item has no text for that line.
Node FeedItemRow(const FeedItemMock& item, bool showSubtitle, const ViewEnvironment& env) {
  const Color accent = itemAccentColor(item);
  Node titleLine =
      hstack(VerticalAlignment::center, 4.0,
             verbatim(item.title)
                 .font(Font::system(TextStyle::caption, FontDesign::rounded, FontWeight::semibold))
                 .foregroundStyle(kWhite)
                 .lineLimit(1),
             productBadge(item, accent));
  // The spacer with no minimum length takes the spare width and pushes the age to the trailing
  // edge. That age is plain text worked out from the host's clock as the row is built.
  return hstack(VerticalAlignment::center, 8.0,
                roundedRectangle(2, RoundedCornerStyle::continuous)
                    .fill(accent)
                    .frame(3, showSubtitle ? 32 : 20),
                leadingImage(item, accent, env),
                vstack(HorizontalAlignment::leading, 2.0, std::move(titleLine),
                       secondLine(item, showSubtitle)),
                spacer(0.0),
                verbatim(relativeTimeText(item.createdAt, env.host.clock))
                    .font(Font::system(9, FontWeight::medium, FontDesign::rounded))
                    .foregroundStyle(kWhite.opacity(0.3)));
}

Node FeedHighlightsWidgetView(const timelines::FeedHighlightEntry& entry,
                              const ViewEnvironment& env) {
  // A vector, since the two branches differ in shape: the empty state yields three siblings for
  // the root to lay out, the list a single stack.
  std::vector<Node> content;
  if (entry.items.empty()) {
    content = emptyState("tray", kWhite.opacity(0.2), "No recent updates", kWhite.opacity(0.4));
  } else {
    // Spacing is zero because the dividers' own vertical padding sets the gap between rows.
    content = Children::of(
        vstack(HorizontalAlignment::leading, 0.0, rowsAndDividers(entry.items, env.family, env)));
  }
  return widgetRoot(WidgetHeader("sparkles", kPurple, "AI Feed"), 6, std::move(content))
      .widgetURL(urlFromString(kFeedLink));
}

}  // namespace orvane::views
