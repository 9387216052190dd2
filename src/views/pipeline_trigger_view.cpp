// The pipeline widget: favourite pipelines as buttons that ask the host application to run them.
#include <algorithm>
#include <span>

#include "views/builder.hpp"
#include "views/empty_state.hpp"
#include "views/run_link.hpp"
#include "views/shared_colors.hpp"
#include "views/widget_header.hpp"
#include "views/widget_root.hpp"
#include "views/widget_views.hpp"

namespace orvane::views {
namespace {

using catalogue::WidgetFamily;
using records::PipelineMock;

constexpr std::size_t kListedPipelines = 3;
// Without this check a larger list limit would go unnoticed, because list() clamps to the number
// it is given and would just show fewer rows.
static_assert(kListedPipelines <= timelines::kHeldPipelines, "the entry holds what the list shows");
// Partly transparent white, so the shade on screen depends on what lies behind. The empty state
// uses these two colors as well.
constexpr Color kSecondaryText = kWhite.opacity(0.4);
constexpr Color kFaint = kWhite.opacity(0.2);

// The first pipeline as one large button, centred vertically.
Node card(const PipelineMock& pipeline) {
  // Stays none for a pipeline without a description, so the stack is handed no text instead of a
  // blank one.
  std::optional<Node> description;
  if (pipeline.description) {
    description = verbatim(*pipeline.description)
                      .font(Font::system(TextStyle::caption2, FontDesign::rounded))
                      .foregroundStyle(kSecondaryText)
                      .lineLimit(1);
  }
  Node label =
      vstack(HorizontalAlignment::leading, 8.0,
             systemImage("play.circle.fill").font(Font::system(28)).foregroundStyle(kOrange),
             verbatim(pipeline.name)
                 .font(Font::system(TextStyle::subheadline, FontDesign::rounded, FontWeight::bold))
                 .foregroundStyle(kWhite)
                 .lineLimit(2)
                 .multilineTextAlignment(TextAlignment::leading),
             std::move(description));
  // The two spacers share the free height equally, which centres the button. They stand outside
  // the link, so the empty space above and below is not part of it.
  return vstack(HorizontalAlignment::leading, 0.0, spacer(),
                link(runPipelineLink(pipeline.name), std::move(label)), spacer());
}

// One pipeline as a row button; the padded, filled and clipped row is the whole tap target.
Node row(const PipelineMock& pipeline) {
  // The order of the modifiers matters: padding first, so the background covers it, then the clip,
  // so the filled area gets the rounded corners. The spacer before the chevron pushes it to the
  // trailing edge.
  Node label =
      hstack(VerticalAlignment::center, 10.0,
             systemImage("play.circle.fill").font(Font::system(18)).foregroundStyle(kOrange),
             vstack(HorizontalAlignment::leading, 1.0,
                    verbatim(pipeline.name)
                        .font(Font::system(TextStyle::caption, FontDesign::rounded,
                                           FontWeight::semibold))
                        .foregroundStyle(kWhite)
                        .lineLimit(1)),
             spacer(0.0),
             systemImage("chevron.right")
                 .font(Font::system(9, FontWeight::bold))
                 .foregroundStyle(kFaint))
          .padding(Edges::horizontal, 8)
          .padding(Edges::vertical, 6)
          .background(kRowSurface)
          .clipShape(roundedRectangle(8, RoundedCornerStyle::continuous));
  // The link is made from the name, whereas list() identifies rows by record id.
  return link(runPipelineLink(pipeline.name), std::move(label));
}

Node list(const std::vector<PipelineMock>& pipelines) {
  // Views the vector without copying it, so pipelines must stay alive while the rows are built.
  // Five pipelines give 3 rows, two give 2.
  const std::span<const PipelineMock> shown(pipelines.data(),
                                            std::min(pipelines.size(), kListedPipelines));
  // Identity comes from the record id and not the position, so a pipeline keeps its identity when
  // the order changes.
  return vstack(HorizontalAlignment::leading, 4.0,
                forEach(
                    shown, [](const PipelineMock& p, int64_t) -> Identity { return p.id.text(); },
                    [](const PipelineMock& p, int64_t) { return row(p); }));
}

// The entry holds the pipelines a view shows; the rest stay in the store.
std::vector<Node> content(const records::RecordList<PipelineMock>& stored, WidgetFamily family) {
  const std::vector<PipelineMock>& pipelines = stored.head();
  // Must come before the size check below: front() on an empty vector is undefined.
  if (pipelines.empty())
    return emptyState("bolt.slash", kFaint, "No favorites yet", kSecondaryText);
  // The small widget shows the first pipeline only, even when more are held; the other families
  // get the list.
  if (family == WidgetFamily::systemSmall) return Children::of(card(pipelines.front()));
  return Children::of(list(pipelines));
}

}  // namespace

// The header is the same in each case; content() alone decides between the empty state, the card
// and the list, from the held pipelines and the widget family.
Node PipelineTriggerWidgetView(const timelines::PipelineTriggerEntry& entry,
                               const ViewEnvironment& env) {
  // No widget-wide tap link: only the card and the rows open one.
  return widgetRoot(WidgetHeader("bolt.fill", kOrange, "Pipelines"), 6,
                    content(entry.pipelines, env.family));
}

}  // namespace orvane::views
