// Every widget's view of an entry made from fuzz bytes (fuzz/entry_from_records.hpp): the bundle's
// content function builds it for each family the widget supports, its tree is written as JSON,
// and that JSON must be one valid document; an image read from a file must be a thumbnail inside
// "FeedThumbnails", never a file a name climbed to.
//
// Input: one byte choosing the widget (bundle order), eight bytes giving the clock (seconds
// around 2001, little-endian), then the JSON.
#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

#include "catalogue/orvane_widgets.hpp"
#include "fuzz/entry_from_records.hpp"
#include "fuzz/fixture_store.hpp"
#include "fuzz/property_check.hpp"
#include "fuzz/widget_request.hpp"
#include "store/path_component.hpp"
#include "views/view_json.hpp"

namespace {

using namespace orvane;

void checkImages(const views::Node& node) {
  if (const auto* image = std::get_if<views::Image>(&node.primitive); image && !image->isSymbol()) {
    constexpr std::string_view kFolder = "FeedThumbnails/";
    const std::string_view file = image->file;
    if (!file.starts_with(kFolder) || !store::isPlainPathComponent(file.substr(kFolder.size()))) {
      fuzzing::fail("an image was read from outside the thumbnail folder", image->file);
    }
  }
  for (const auto& child : node.children) checkImages(child);
  for (const auto& modifier : node.modifiers) {
    if (const auto* overlay = std::get_if<views::Overlay>(&modifier))
      checkImages(*overlay->content);
    if (const auto* clip = std::get_if<views::ClipShape>(&modifier)) checkImages(*clip->shape);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto request = fuzzing::widgetRequest(data, size);
  if (!request) return 0;
  const std::size_t widget = request->widget;
  const records::Date now = request->now;
  const std::string& json = request->json;

  const auto& definition = catalogue::OrvaneWidgets()[widget];
  const catalogue::HostEnvironment env{fuzzing::fixtureAppGroup(), catalogue::Clock::fixed(now)};
  const catalogue::AnyEntry entry = fuzzing::entryFromRecords(widget, json, now);
  simdjson::dom::parser parser;
  for (const catalogue::WidgetFamily family : definition.supportedFamilies) {
    const views::Node tree = definition.content(entry, family, env);
    checkImages(tree);
    records::JsonWriter w;
    views::writeViewTree(w, tree);
    simdjson::dom::element root;
    if (parser.parse(w.text()).get(root) || !root.is_object()) {
      fuzzing::fail("the view tree's JSON is not one valid object", w.text());
    }
  }
  return 0;
}
