/*
 * Turns a placement into an entry with its view, at one fixed moment. The placement's kind is
 * looked up first, then the widget found is asked for a timeline, placeholder or snapshot under a
 * clock fixed at that moment. Timeline and placeholder entries go through one shared step that
 * writes the entry, builds its tree and gathers the look from it; a preview returns the bare tree.
 * Looks compare by content, so a redrawn tree can equal an earlier one.
 */
#include "live/widget_refresh.hpp"

#include "catalogue/bundle_json.hpp"
#include "catalogue/orvane_widgets.hpp"
#include "views/view_json.hpp"

namespace orvane::live {
namespace {

// Appends in a fixed order: the node's own image, its children, then the content of its modifiers.
// Trees of the same shape thus list their images alike, which the comparison index by index relies
// on. Images not decoded are left out, so no pointer in the list is null.
void collectImages(const views::Node& node,
                   std::vector<std::shared_ptr<const views::DecodedImage>>& images) {
  if (const auto* image = std::get_if<views::Image>(&node.primitive); image && image->decoded) {
    images.push_back(image->decoded);
  }
  for (const views::Node& child : node.children) collectImages(child, images);
  for (const views::Modifier& m : node.modifiers) {
    if (const auto* overlay = std::get_if<views::Overlay>(&m); overlay && overlay->content) {
      collectImages(*overlay->content, images);
    }
    if (const auto* clip = std::get_if<views::ClipShape>(&m); clip && clip->shape) {
      collectImages(*clip->shape, images);
    }
  }
}

bool samePixels(const views::DecodedImage& a, const views::DecodedImage& b) {
  // The sizes matter beside the bytes: a 2 by 8 and a 4 by 4 image of one colour hold equal bytes.
  return a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight && a.rgba == b.rgba;
}

// Throws LayoutError for an unknown kind, before any entry is asked for.
const catalogue::OrvaneWidgetDefinition& definitionOf(const Placement& placement) {
  const auto* widget = catalogue::widgetOfKind(placement.kind);
  if (widget == nullptr)
    throw LayoutError("no widget of the bundle has the kind " + placement.kind);
  return *widget;
}

}  // namespace

bool operator==(const WidgetLook& a, const WidgetLook& b) {
  if (a.viewJson != b.viewJson || a.images.size() != b.images.size()) return false;
  for (std::size_t i = 0; i < a.images.size(); ++i) {
    // A shared pointer settles equality at once; pixels are read only when the same image may have
    // been decoded twice.
    if (a.images[i] != b.images[i] && !samePixels(*a.images[i], *b.images[i])) return false;
  }
  return true;
}

// Writing the time and reading it back drops what the text cannot carry; if the text does not
// parse, the clock's time is kept.
records::Date requestMoment(records::Date clockTime) {
  return records::parseRFC3339(records::formatRFC3339(clockTime)).value_or(clockTime);
}

namespace {

// The entry's texts and view, drawn from its widget in the placement's family.
RefreshedWidget refreshedWith(const catalogue::OrvaneWidgetDefinition& widget,
                              const Placement& placement, const catalogue::AnyEntry& entry,
                              const catalogue::HostEnvironment& env, records::Date at,
                              records::Date reloadAt) {
  RefreshedWidget out;
  out.refreshedAt = at;
  out.reloadAt = reloadAt;
  EntryText::Writer entryText;
  records::JsonWriter entryJson(entryText.sink());
  catalogue::writeEntry(entryJson, entry);
  // Must come before finish(), so that text still held by the writer reaches the entry.
  entryJson.flush();
  out.entryJson = entryText.finish();
  auto tree = std::make_shared<views::Node>(widget.content(entry, placement.family, env));
  records::JsonWriter viewJson;
  views::writeViewTree(viewJson, *tree);
  out.look.viewJson = viewJson.take();
  collectImages(*tree, out.look.images);
  // Moved last, since the view's JSON and the images are read from the tree above.
  out.tree = std::move(tree);
  return out;
}

}  // namespace

RefreshedWidget refreshWidget(const Placement& placement, records::Date at,
                              const store::AppGroup& group, store::HeldStore* held) {
  const auto& widget = definitionOf(placement);
  // The same environment serves the timeline and the view, so both see one moment.
  const catalogue::HostEnvironment env{group, catalogue::Clock::fixed(at), held};
  const catalogue::TimelineContext context{placement.family, false};
  auto timeline = widget.timeline(context, env);
  return refreshedWith(widget, placement, timeline.entries.front(), env, at, timeline.policy.after);
}

RefreshedWidget placeholderWidget(const Placement& placement, records::Date at,
                                  records::Date retryAt, const store::AppGroup& group,
                                  store::HeldStore* held) {
  const auto& widget = definitionOf(placement);
  const catalogue::HostEnvironment env{group, catalogue::Clock::fixed(at), held};
  const catalogue::TimelineContext context{placement.family, false};
  return refreshedWith(widget, placement, widget.placeholder(context, env), env, at, retryAt);
}

views::Node previewTree(const Placement& placement, records::Date at, const store::AppGroup& group,
                        store::HeldStore* held) {
  const auto& widget = definitionOf(placement);
  const catalogue::HostEnvironment env{group, catalogue::Clock::fixed(at), held};
  const catalogue::TimelineContext context{placement.family, true};
  return widget.content(widget.snapshot(context, env), placement.family, env);
}

}  // namespace orvane::live
