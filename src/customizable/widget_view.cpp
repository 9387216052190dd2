/*
 * Turns a timeline entry into the widget's node tree. Without a configuration the result is a
 * fixed invitation; otherwise each section is paired with its values by data source id and passed
 * to sectionView with the design's colours. The entry is only read, and the values are handed on
 * as pointers into it.
 */
#include "customizable/widget_view.hpp"

#include "views/builder.hpp"
#include "views/hex_color.hpp"

namespace orvane::customizable {

using namespace views;

namespace {

// The background of the invitation, whatever the snapshot.
constexpr Color kEmptyStateBackground = Color::srgbWhite(0.11);

Node emptyState() {
  return vstack(HorizontalAlignment::center, 8.0,
                systemImage("square.grid.2x2")
                    .font(Font::textStyle(TextStyle::title2))
                    .foregroundStyle(HierarchicalStyle::secondary),
                // TRANSLATORS: no design is set up; Shapewright is a product name.
                localized("Create a widget")
                    .font(Font::textStyle(TextStyle::caption))
                    .foregroundStyle(HierarchicalStyle::secondary),
                localized("Use Shapewright")
                    .font(Font::textStyle(TextStyle::caption2))
                    .foregroundStyle(HierarchicalStyle::tertiary))
      .frame(FlexibleFrame().maxWidth(kInfinity).maxHeight(kInfinity).alignment(Alignment::center))
      .background(kEmptyStateBackground, Edges::all);
}

Node configuredSections(const CustomizableWidgetEntry& entry,
                        const CustomizableWidgetConfig& config) {
  const CustomizableWidgetColorScheme& scheme = config.colorScheme;
  // Padding comes before the frame and the background, so the sections stand in from the edge
  // while the colour still fills the whole area. A design with no sections shows just that colour,
  // not the invitation.
  return vstack(HorizontalAlignment::leading, 8.0,
                forEach(
                    config.sections,
                    [](const CustomizableWidgetSection& s, int64_t) { return Identity{s.id}; },
                    [&](const CustomizableWidgetSection& s, int64_t) {
                      return sectionView(s, sectionData(entry, s), scheme);
                    }))
      .padding(Edges::all, 12)
      .frame(
          FlexibleFrame().maxWidth(kInfinity).maxHeight(kInfinity).alignment(Alignment::topLeading))
      .background(colorFromHex(scheme.background), Edges::all);
}

}  // namespace

CustomizableWidgetColorScheme activeColorScheme(const CustomizableWidgetEntry& entry) {
  return entry.config ? entry.config->colorScheme : defaultColorScheme();
}

// The pointer refers into the entry's own map, so it holds only while the entry lives and its
// snapshot is unchanged. Sections with the same data source id share one set of values.
SectionData sectionData(const CustomizableWidgetEntry& entry,
                        const CustomizableWidgetSection& section) {
  if (!entry.snapshot) return nullptr;
  const auto& values = entry.snapshot->sections;
  const auto found = values.find(section.dataSourceId);
  // A key whose fields are all absent still gives a non-null pointer, so renderers must test the
  // fields as well.
  return found == values.end() ? nullptr : &found->second;
}

Node CustomizableWidgetView(const CustomizableWidgetEntry& entry) {
  if (!entry.config) return emptyState();
  return configuredSections(entry, *entry.config);
}

}  // namespace orvane::customizable
