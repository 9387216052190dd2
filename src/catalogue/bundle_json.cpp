#include "catalogue/bundle_json.hpp"

#include "records/codec.hpp"
#include "views/translated_text.hpp"

namespace orvane::catalogue {
namespace {
// Entries carry their dates as RFC 3339 text; a field may say otherwise for what lies below it.
constexpr records::CodingOptions kEntryDates{records::DateStrategy::iso8601};
}  // namespace

void writeBundle(records::JsonWriter& w, const std::vector<OrvaneWidgetDefinition>& body) {
  w.beginArray();
  for (const auto& d : body) {
    const bool appIntent = d.configuration == ConfigurationStyle::appIntent;
    w.beginObject();
    w.key("kind").string(d.kind);
    // The gallery's texts, as the person's language shows them.
    w.key("displayName").string(views::activeTranslations().format(d.displayName));
    w.key("description").string(views::activeTranslations().format(d.description));
    w.key("supportedFamilies").beginArray();
    for (auto f : d.supportedFamilies) w.string(familyName(f));
    w.endArray();
    w.key("configuration").string(appIntent ? "appIntent" : "static");
    if (appIntent) {
      w.key("intent").beginObject();
      w.key("type").string("ConfigurationAppIntent");
      static_assert(ConfigurationAppIntent::title == "Configuration");
      // TRANSLATORS: the title of a widget's configuration, shown with the widget's name.
      w.key("title").string(views::tr("Configuration"));
      w.key("parameters").beginArray().endArray();
      w.endObject();
    }
    w.endObject();
  }
  w.endArray();
}

void writeEntry(records::JsonWriter& w, const AnyEntry& entry) {
  // The lambda is generic, so a type added to AnyEntry compiles here only if encodeValue accepts
  // it.
  std::visit([&](const auto& e) { records::encodeValue(w, e, kEntryDates); }, entry);
}

void writeTimeline(records::JsonWriter& w, const Timeline<AnyEntry>& t) {
  w.beginObject();
  w.key("entries").beginArray();
  for (const auto& e : t.entries) writeEntry(w, e);
  w.endArray();
  w.key("policy");
  records::encodeValue(w, t.policy, kEntryDates);
  w.endObject();
}

}  // namespace orvane::catalogue
