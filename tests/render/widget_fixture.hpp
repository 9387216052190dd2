#pragma once
// What the drawing tests share: laying out the bundle's real widgets for entries made in a line
// (over a temporary store and a fixed clock), hand-built trees in any family, and finding laid-out
// nodes by what they show.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/orvane_widgets.hpp"
#include "records/date.hpp"
#include "render/render.hpp"
#include "support/fixed_host.hpp"

namespace orvane::render::testing {

using catalogue::WidgetFamily;

inline const records::Date kNow = orvane::testing::kFixtureNow;
using orvane::testing::uuidNumbered;

class WidgetFixture : public orvane::testing::FixedHost {
 public:
  // The view the bundle's widget of `kind` gives for the entry, container background included.
  WidgetLayout layout(std::string_view kind, WidgetFamily family,
                      const catalogue::AnyEntry& entry) const {
    const auto* widget = catalogue::widgetOfKind(kind);
    return layoutWidget(widget->content(entry, family, host()), family, typesetter_);
  }
  WidgetLayout layout(views::Node tree, WidgetFamily family) const {
    return layoutWidget(std::move(tree), family, typesetter_);
  }

  const Typesetter& typesetter() const { return typesetter_; }

 private:
  Typesetter typesetter_;
};

// --- entries -------------------------------------------------------------------------------

inline catalogue::AnyEntry agents(int64_t running, std::optional<std::string> name) {
  return timelines::AgentStatusEntry{kNow, {}, running, std::move(name)};
}

inline records::FeedItemMock feedItem(uint8_t n, std::string title, double secondsAgo) {
  records::FeedItemMock item;
  item.id = uuidNumbered(n);
  item.title = std::move(title);
  item.createdAt = kNow.adding(-secondsAgo);
  return item;
}
inline catalogue::AnyEntry feed(std::vector<records::FeedItemMock> items) {
  return timelines::FeedHighlightEntry{kNow, {}, std::move(items)};
}

inline catalogue::AnyEntry digest(std::optional<std::string> headline,
                                  std::optional<std::string> summary = std::nullopt,
                                  int64_t sources = 0, std::vector<std::string> findings = {}) {
  return timelines::NewsDigestEntry{kNow,    {},           std::move(headline), std::move(summary),
                                    sources, std::nullopt, std::move(findings)};
}

inline catalogue::AnyEntry pipelines(const std::vector<std::string>& names) {
  timelines::PipelineTriggerEntry entry{kNow, {}, {}};
  uint8_t n = 0;
  for (const std::string& name : names) {
    entry.pipelines.push_back({uuidNumbered(++n), name, std::nullopt, true});
  }
  return entry;
}

inline catalogue::AnyEntry tasks(const std::vector<std::string>& titles) {
  timelines::ToDoFocusEntry entry{kNow, {}, {}};
  uint8_t n = 0;
  for (const std::string& title : titles) {
    entry.tasks.push_back({uuidNumbered(++n), title, records::ToDoPriorityMock::high,
                           records::ToDoStatusMock::active});
  }
  return entry;
}

// --- finding nodes -------------------------------------------------------------------------

inline std::vector<const LaidOutNode*> findAll(
    const WidgetLayout& layout, const std::function<bool(const LaidOutNode&)>& match) {
  std::vector<const LaidOutNode*> found;
  forEachLaidOut(layout.root, [&](const LaidOutNode& n, int) {
    if (match(n)) found.push_back(&n);
  });
  return found;
}

// The first Text that shows exactly `text`; null when there is none.
inline const LaidOutNode* findText(const WidgetLayout& layout, std::string_view text) {
  auto found = findAll(layout, [&](const LaidOutNode& n) {
    const auto* t = std::get_if<views::Text>(&n.node->primitive);
    return t && t->text == text;
  });
  return found.empty() ? nullptr : found.front();
}

// The first symbol Image of that name; null when there is none.
inline const LaidOutNode* findSymbol(const WidgetLayout& layout, std::string_view name) {
  auto found = findAll(layout, [&](const LaidOutNode& n) {
    const auto* i = std::get_if<views::Image>(&n.node->primitive);
    return i && i->isSymbol() && i->systemName == name;
  });
  return found.empty() ? nullptr : found.front();
}

template <class Primitive>
std::vector<const LaidOutNode*> findAllOf(const WidgetLayout& layout) {
  return findAll(layout, [](const LaidOutNode& n) {
    return std::holds_alternative<Primitive>(n.node->primitive);
  });
}

}  // namespace orvane::render::testing
