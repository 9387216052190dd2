// The news digest widget: the latest digest's headline, summary, key findings and source count.
#include <algorithm>
#include <span>

#include "views/builder.hpp"
#include "views/deep_link.hpp"
#include "views/empty_state.hpp"
#include "views/hex_color.hpp"
#include "views/widget_header.hpp"
#include "views/widget_root.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using catalogue::WidgetFamily;
using timelines::NewsDigestEntry;

constexpr std::string_view kNewsDigestLink = "orvane://feed?filter=newsDigest";
constexpr std::size_t kShownFindings = 4;

Color accent() {
  return colorFromHex("4a9eff");
}

Node headline(const std::string& text, TextStyle style) {
  return verbatim(text)
      .font(Font::system(style, FontDesign::rounded, FontWeight::bold))
      .foregroundStyle(kWhite)
      .lineLimit(2)
      .multilineTextAlignment(TextAlignment::leading);
}

std::optional<Node> summary(const NewsDigestEntry& entry, int64_t lines) {
  if (!entry.summary) return std::nullopt;
  return verbatim(*entry.summary)
      .font(Font::system(TextStyle::caption, FontDesign::rounded))
      .foregroundStyle(kWhite.opacity(0.6))
      .lineLimit(lines)
      .multilineTextAlignment(TextAlignment::leading);
}

// "1 source", "2 sources": the count and the English plural ending are both interpolated into
// the key; a translation picks its plural form by the count and may leave the ending out.
Node sourceCountText(int64_t count) {
  // TRANSLATORS: how many sources a digest draws on. "%@" is the English plural ending ("s" or
  // nothing); write each plural form in full and leave "%@" out.
  return localizedCount("%lld source%@", count, {std::string(count == 1 ? "" : "s")});
}

std::optional<Node> sourceBadge(const NewsDigestEntry& entry) {
  if (entry.sourceCount <= 0) return std::nullopt;
  return hstack(VerticalAlignment::center, 4.0,
                systemImage("link").font(Font::system(8, FontWeight::bold)),
                sourceCountText(entry.sourceCount)
                    .font(Font::system(9, FontWeight::semibold, FontDesign::rounded)))
      .foregroundStyle(accent())
      .padding(Edges::horizontal, 8)
      .padding(Edges::vertical, 4)
      .background(accent().opacity(0.12))
      .clipShape(capsule(RoundedCornerStyle::continuous));
}

Node findingRow(const std::string& finding) {
  return hstack(VerticalAlignment::top, 6.0,
                circle().fill(accent()).frame(4, 4).padding(Edges::top, 4),
                verbatim(finding)
                    .font(Font::system(TextStyle::caption2, FontDesign::rounded))
                    .foregroundStyle(kWhite.opacity(0.7))
                    .lineLimit(1));
}

// A divider and the findings block, two children of the layout's stack; none without findings.
std::vector<Node> keyFindings(const NewsDigestEntry& entry) {
  if (entry.keyFindings.empty()) return {};
  const std::span<const std::string> shown(entry.keyFindings.data(),
                                           std::min(entry.keyFindings.size(), kShownFindings));
  Node block =
      vstack(HorizontalAlignment::leading, 4.0,
             // TRANSLATORS: a small heading, shown in capitals.
             localized("Key Findings")
                 .font(Font::system(9, FontWeight::bold, FontDesign::rounded))
                 .foregroundStyle(kWhite.opacity(0.4))
                 .textCase(TextCase::uppercase)
                 .tracking(0.5),
             forEach(
                 shown, [](const std::string&, int64_t position) -> Identity { return position; },
                 [](const std::string& finding, int64_t) { return findingRow(finding); }));
  return Children::of(divider().background(kWhite.opacity(0.1)), std::move(block));
}

Node compactLayout(const NewsDigestEntry& entry) {
  return vstack(HorizontalAlignment::leading, 8.0,
                headline(*entry.headline, TextStyle::subheadline), summary(entry, 2), spacer(0.0),
                sourceBadge(entry));
}

Node largeLayout(const NewsDigestEntry& entry) {
  return vstack(HorizontalAlignment::leading, 8.0, headline(*entry.headline, TextStyle::headline),
                summary(entry, 4), keyFindings(entry), spacer(0.0), sourceBadge(entry));
}

Node emptyLayout() {
  return vstack(
      HorizontalAlignment::center, 8.0,
      emptyState("newspaper", kWhite.opacity(0.2), "No digests yet", kWhite.opacity(0.4)));
}

Node content(const NewsDigestEntry& entry, WidgetFamily family) {
  if (!entry.headline) return emptyLayout();
  return family == WidgetFamily::systemLarge ? largeLayout(entry) : compactLayout(entry);
}

}  // namespace

Node NewsDigestWidgetView(const NewsDigestEntry& entry, const ViewEnvironment& env) {
  return widgetRoot(WidgetHeader("newspaper.fill", accent(), "News Digest"), 6,
                    Children::of(content(entry, env.family)))
      .widgetURL(urlFromString(kNewsDigestLink));
}

}  // namespace orvane::views
