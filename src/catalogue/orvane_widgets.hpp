#pragma once
// The widget bundle: the six widget definitions in the order the host shows them, each joining
// its kind, gallery texts, families and configuration to a provider and a view.
#include <string_view>
#include <variant>
#include <vector>

#include "catalogue/widget_definition.hpp"
#include "customizable/widget_entry.hpp"
#include "timelines/timelines.hpp"
#include "views/node.hpp"

namespace orvane::catalogue {

using AnyEntry = std::variant<timelines::AgentStatusEntry, timelines::FeedHighlightEntry,
                              timelines::NewsDigestEntry, timelines::PipelineTriggerEntry,
                              timelines::ToDoFocusEntry, customizable::CustomizableWidgetEntry>;

using OrvaneWidgetDefinition = WidgetDefinition<AnyEntry, views::Node>;

// The container background every widget gives its content: sRGB grey of white level 0.11.
inline constexpr views::Color kWidgetContainerBackground = views::Color::srgbWhite(0.11);

// The bundle's body: AgentStatusWidget, FeedHighlightsWidget, NewsDigestWidget,
// PipelineTriggerWidget, ToDoFocusWidget, CustomizableWidget.
const std::vector<OrvaneWidgetDefinition>& OrvaneWidgets();

// The definition of a kind, or none when the bundle has no such widget.
const OrvaneWidgetDefinition* widgetOfKind(std::string_view kind);

}  // namespace orvane::catalogue
