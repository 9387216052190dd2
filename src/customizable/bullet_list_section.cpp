#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "customizable/section_renderers.hpp"
#include "views/builder.hpp"
#include "views/hex_color.hpp"

namespace orvane::customizable {

using namespace views;

namespace {

// Rows shown by default when the section names no limit.
constexpr int64_t kDefaultMaxItems = 5;

// The number of rows: the smaller of the limit and the number of items; a negative limit, which
// no design should hold, shows none.
int64_t rowCount(const CustomizableWidgetSection& section, std::size_t items) {
  const int64_t limit = std::max<int64_t>(section.maxItems.value_or(kDefaultMaxItems), 0);
  return std::min(limit, static_cast<int64_t>(items));
}

}  // namespace

// The header, then the first rows of the data's list in stored order, identified by position.
Node bulletListSection(const CustomizableWidgetSection& section, SectionData data,
                       const CustomizableWidgetColorScheme& scheme) {
  static const std::vector<std::string> kNoItems;
  const std::vector<std::string>& items = data && data->listItems ? *data->listItems : kNoItems;
  // The row positions as a plain list: clang 14 cannot use libstdc++ 12's range views.
  std::vector<int64_t> rows(static_cast<std::size_t>(rowCount(section, items.size())));
  std::iota(rows.begin(), rows.end(), int64_t{0});
  return vstack(HorizontalAlignment::leading, 3.0, sectionHeader(section, scheme),
                forEach(
                    rows, [](int64_t, int64_t position) { return Identity{position}; },
                    [&](int64_t index, int64_t) {
                      return bulletRow(items[static_cast<std::size_t>(index)], scheme);
                    }));
}

Node bulletRow(const std::string& item, const CustomizableWidgetColorScheme& scheme) {
  return hstack(VerticalAlignment::center, 5.0,
                circle().fill(colorFromHex(scheme.accent)).frame(4, 4),
                verbatim(item)
                    .font(Font::textStyle(TextStyle::caption))
                    .foregroundStyle(colorFromHex(scheme.primary))
                    .lineLimit(1));
}

}  // namespace orvane::customizable
