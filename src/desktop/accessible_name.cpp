/*
 * Joins the widget's name, its size word and the trimmed texts found by a depth-first walk of the
 * view tree; the collected views point into the tree's own strings, so the tree must stay
 * unchanged until they are joined.
 */
#include "desktop/accessible_name.hpp"

#include <vector>

#include "catalogue/orvane_widgets.hpp"
#include "views/localization.hpp"

namespace orvane::desktop {
namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kSpace);
  // Blank text ends here, since substr would throw if given npos as its start.
  if (first == std::string_view::npos) return {};
  // For " ab " the first kept index is 1 and the last 2, giving a length of 2 - 1 + 1 = 2.
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The texts of the tree's Text nodes, a parent before its children (as the page walks the tree).
void collectTexts(const views::Node& node, std::vector<std::string_view>& out) {
  if (const auto* text = std::get_if<views::Text>(&node.primitive)) {
    if (const auto t = trimmed(text->text); !t.empty()) out.push_back(t);
  }
  for (const views::Node& child : node.children) collectTexts(child, out);
}

std::string_view familyWord(catalogue::WidgetFamily family) {
  switch (family) {
    case catalogue::WidgetFamily::systemMedium:
      return "medium";
    case catalogue::WidgetFamily::systemLarge:
      return "large";
    case catalogue::WidgetFamily::systemSmall:
      break;
  }
  return "small";
}

}  // namespace

std::string accessibleName(const std::string& kind, catalogue::WidgetFamily family,
                           const views::Node* tree) {
  const auto* widget = catalogue::widgetOfKind(kind);
  // A kind the catalogue does not know is spoken as its raw string.
  std::string name =
      widget ? std::string(views::activeTranslations().format(widget->displayName)) : kind;
  name += ", ";
  name += familyWord(family);
  std::vector<std::string_view> texts;
  if (tree) collectTexts(*tree, texts);
  // A null tree and a tree with only blank texts both end here.
  if (texts.empty()) return name + ", empty";
  name += ": ";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) name += ", ";
    name += texts[i];
  }
  return name;
}

}  // namespace orvane::desktop
