#pragma once
// A widget as the host sees it: its kind, gallery texts, families and configuration style,
// joined to a provider's three operations and a content function.
#include <functional>
#include <string>
#include <vector>

#include "catalogue/host_environment.hpp"
#include "catalogue/timeline.hpp"
#include "catalogue/widget_family.hpp"

namespace orvane::catalogue {

enum class ConfigurationStyle { appIntent, staticConfiguration };

template <class Entry, class View>
struct WidgetDefinition {
  std::string kind;
  std::string displayName;  // a localizable text
  std::string description;  // a localizable text
  std::vector<WidgetFamily> supportedFamilies;
  ConfigurationStyle configuration = ConfigurationStyle::appIntent;

  std::function<Entry(const TimelineContext&, const HostEnvironment&)> placeholder;
  std::function<Entry(const TimelineContext&, const HostEnvironment&)> snapshot;
  std::function<Timeline<Entry>(const TimelineContext&, const HostEnvironment&)> timeline;
  // The view of an entry in a family, container background included.
  std::function<View(const Entry&, WidgetFamily, const HostEnvironment&)> content;

  WidgetDefinition& configurationDisplayName(std::string text) {
    displayName = std::move(text);
    return *this;
  }
  WidgetDefinition& descriptionText(std::string text) {
    description = std::move(text);
    return *this;
  }
  WidgetDefinition& families(std::vector<WidgetFamily> list) {
    supportedFamilies = std::move(list);
    return *this;
  }
  bool supports(WidgetFamily f) const {
    for (WidgetFamily s : supportedFamilies) {
      if (s == f) return true;
    }
    return false;
  }
};

}  // namespace orvane::catalogue
