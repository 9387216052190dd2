// A view tree as JSON: one walk over the nodes, with a small writer per primitive and modifier.
#include "views/view_json.hpp"

#include <cmath>
#include <type_traits>

namespace orvane::views {
namespace {

using records::enumText;
using records::JsonWriter;
namespace v = views;

// Merges several lambdas into one callable by inheriting from each and pulling every `operator()`
// into one overload set. `std::visit` needs a callable that takes every alternative, so a
// primitive or modifier added to its variant that no lambda accepts fails to compile rather than
// going unwritten.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
// Deduces the base types from the lambdas in `Overloaded{...}`, since a lambda's type has no name
// to spell out.
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Declared ahead because the recursion is mutual: a node writes its modifiers, and an overlay or
// clip shape modifier writes a node of its own.
void writeNode(JsonWriter& w, const v::Node& node);

// Called straight after a key has been written, so a value has to follow even when there is none.
// The null also keeps an unset spacing apart from a spacing of 0, which is written as 0.
void optionalNumber(JsonWriter& w, const std::optional<double>& value) {
  if (value) {
    w.number(*value);
  } else {
    w.null();
  }
}

// The text counterpart of `optionalNumber`, again called after its key: null means no URL at all,
// while an empty string that is present is still written as a string.
void optionalText(JsonWriter& w, const std::optional<std::string>& value) {
  if (value) {
    w.string(*value);
  } else {
    w.null();
  }
}

// A frame bound: a number, or the text "infinity" for an unbounded one.
void frameBound(JsonWriter& w, std::string_view key, const std::optional<double>& value) {
  // The key is written only once a value is known to exist, so an unset bound leaves no trace in
  // the object, where `optionalNumber` would leave a null.
  if (!value) return;
  w.key(key);
  // JSON has no literal for infinity, hence the text. Only the positive one is caught here.
  if (std::isinf(*value) && *value > 0) {
    w.string("infinity");
  } else {
    w.number(*value);
  }
}

void writeColor(JsonWriter& w, const v::Color& c) {
  w.beginObject();
  // A named colour carries its name and no components, so a reader has to look for "name" before
  // expecting "red", "green" and "blue". The opacity follows in both forms.
  if (c.kind == v::Color::Kind::named) {
    w.key("name").string(enumText(c.name));
  } else {
    w.key("red").number(c.red);
    w.key("green").number(c.green);
    w.key("blue").number(c.blue);
  }
  w.key("opacity").number(c.opacityValue);
  w.endObject();
}

// Only what the font sets is written, and "italic" appears only when true, so a missing key means
// unset or false. A font with nothing set becomes an empty object.
void writeFont(JsonWriter& w, const v::Font& f) {
  w.beginObject();
  if (f.style) w.key("style").string(enumText(*f.style));
  if (f.size) w.key("size").number(*f.size);
  if (f.weight) w.key("weight").string(enumText(*f.weight));
  if (f.design) w.key("design").string(enumText(*f.design));
  if (f.italic) w.key("italic").boolean(true);
  w.endObject();
}

// --- primitives: "type" and the arguments ----------------------------------------------------

void writePrimitive(JsonWriter& w, const v::Primitive& primitive) {
  // Writes its keys into the object `writeNode` has already opened, and opens none itself. The
  // arguments therefore share one level with "id", "children" and "modifiers", and a new argument
  // must not reuse those names.
  std::visit(Overloaded{
                 [&](const v::VStack& p) {
                   w.key("type").string("VStack");
                   w.key("alignment").string(enumText(p.alignment));
                   w.key("spacing");
                   optionalNumber(w, p.spacing);
                 },
                 [&](const v::HStack& p) {
                   w.key("type").string("HStack");
                   w.key("alignment").string(enumText(p.alignment));
                   w.key("spacing");
                   optionalNumber(w, p.spacing);
                 },
                 [&](const v::ZStack& p) {
                   w.key("type").string("ZStack");
                   w.key("alignment").string(enumText(p.alignment));
                 },
                 [&](const v::Spacer& p) {
                   w.key("type").string("Spacer");
                   w.key("minLength");
                   optionalNumber(w, p.minLength);
                 },
                 [&](const v::Divider&) { w.key("type").string("Divider"); },
                 [&](const v::ForEach&) { w.key("type").string("ForEach"); },
                 [&](const v::Text& p) {
                   w.key("type").string("Text");
                   w.key("text").string(p.text);
                   w.key("verbatim").boolean(p.verbatim);
                   // The key is given only for text that is not verbatim, next to the text itself.
                   if (!p.verbatim) w.key("key").string(p.key);
                 },
                 [&](const v::Image& p) {
                   w.key("type").string("Image");
                   if (p.isSymbol()) {
                     w.key("systemName").string(p.systemName);
                   } else {
                     // An image that is not a symbol must have `decoded` set, as it is
                     // dereferenced here unchecked. The size reported is that of the file,
                     // `fileWidth` by `fileHeight`, even though the keys are called "pixelWidth"
                     // and "pixelHeight", which are also names of separate fields of the decoded
                     // image.
                     w.key("file").string(p.file);
                     w.key("pixelWidth").integer(p.decoded->fileWidth);
                     w.key("pixelHeight").integer(p.decoded->fileHeight);
                   }
                 },
                 [&](const v::Circle&) { w.key("type").string("Circle"); },
                 [&](const v::Capsule& p) {
                   w.key("type").string("Capsule");
                   w.key("style").string(enumText(p.style));
                 },
                 [&](const v::RoundedRectangle& p) {
                   w.key("type").string("RoundedRectangle");
                   w.key("cornerRadius").number(p.cornerRadius);
                   w.key("style").string(enumText(p.style));
                 },
                 [&](const v::Link& p) {
                   w.key("type").string("Link");
                   w.key("destination");
                   optionalText(w, p.destination);
                 },
             },
             primitive);
}

// Stacks, ForEach and Link hold children (a Link's are its label); the other primitives none.
bool holdsChildren(const v::Primitive& primitive) {
  // Unlike the visits, this list is not checked by the compiler: a new primitive with children
  // that is not added here still builds, but its children are silently left out of the JSON.
  return std::holds_alternative<v::VStack>(primitive) ||
         std::holds_alternative<v::HStack>(primitive) ||
         std::holds_alternative<v::ZStack>(primitive) ||
         std::holds_alternative<v::ForEach>(primitive) ||
         std::holds_alternative<v::Link>(primitive);
}

// --- modifiers: "name" and the arguments -----------------------------------------------------

void writeModifier(JsonWriter& w, const v::Modifier& modifier) {
  w.beginObject();
  std::visit(Overloaded{
                 [&](const v::FontModifier& m) {
                   w.key("name").string("font");
                   w.key("font");
                   writeFont(w, m.font);
                 },
                 [&](const v::ForegroundStyle& m) {
                   w.key("name").string("foregroundStyle");
                   // A style that is not a colour is taken to be hierarchical, and `std::get`
                   // throws if it is neither, so a further kind of style needs its own branch. The
                   // key, "color" or "style", tells the reader which one it is.
                   if (const auto* color = std::get_if<v::Color>(&m.style)) {
                     w.key("color");
                     writeColor(w, *color);
                   } else {
                     w.key("style").string(enumText(std::get<v::HierarchicalStyle>(m.style)));
                   }
                 },
                 [&](const v::Fill& m) {
                   w.key("name").string("fill");
                   w.key("color");
                   writeColor(w, m.color);
                 },
                 [&](const v::Stroke& m) {
                   w.key("name").string("stroke");
                   w.key("color");
                   writeColor(w, m.color);
                   w.key("lineWidth").number(m.lineWidth);
                   w.key("lineCap").string(enumText(m.lineCap));
                   w.key("lineJoin").string(enumText(m.lineJoin));
                   w.key("miterLimit").number(m.miterLimit);
                 },
                 [&](const v::Trim& m) {
                   w.key("name").string("trim");
                   w.key("from").number(m.from);
                   w.key("to").number(m.to);
                 },
                 [&](const v::LineLimit& m) {
                   w.key("name").string("lineLimit");
                   w.key("lines").integer(m.lines);
                 },
                 [&](const v::MultilineTextAlignment& m) {
                   w.key("name").string("multilineTextAlignment");
                   w.key("alignment").string(enumText(m.alignment));
                 },
                 [&](const v::TextCaseModifier& m) {
                   w.key("name").string("textCase");
                   w.key("case").string(enumText(m.textCase));
                 },
                 [&](const v::Tracking& m) {
                   w.key("name").string("tracking");
                   w.key("value").number(m.value);
                 },
                 [&](const v::Frame& m) {
                   w.key("name").string("frame");
                   // The two forms use separate fields, and those of the form not chosen are
                   // ignored even if set. A flexible frame with only an infinite `maxWidth` and no
                   // alignment comes out as {"name":"frame","maxWidth":"infinity"}.
                   if (m.flexible) {
                     frameBound(w, "minWidth", m.minWidth);
                     frameBound(w, "maxWidth", m.maxWidth);
                     frameBound(w, "minHeight", m.minHeight);
                     frameBound(w, "maxHeight", m.maxHeight);
                   } else {
                     frameBound(w, "width", m.width);
                     frameBound(w, "height", m.height);
                   }
                   if (m.alignment) w.key("alignment").string(enumText(*m.alignment));
                 },
                 [&](const v::Padding& m) {
                   w.key("name").string("padding");
                   w.key("edges").string(enumText(m.edges));
                   w.key("length").number(m.length);
                 },
                 [&](const v::Background& m) {
                   w.key("name").string("background");
                   w.key("color");
                   writeColor(w, m.color);
                   if (m.ignoresSafeAreaEdges) {
                     w.key("ignoresSafeAreaEdges").string(enumText(*m.ignoresSafeAreaEdges));
                   }
                 },
                 [&](const v::Overlay& m) {
                   w.key("name").string("overlay");
                   w.key("alignment").string(enumText(m.alignment));
                   w.key("content");
                   // The content is a full node with its own type, children and modifiers, written
                   // by the same recursion. The pointer must not be null.
                   writeNode(w, *m.content);
                 },
                 [&](const v::ClipShape& m) {
                   w.key("name").string("clipShape");
                   w.key("shape");
                   // The shape is written as a node too, so modifiers on it are kept; this pointer
                   // must be set as well.
                   writeNode(w, *m.shape);
                 },
                 [&](const v::Opacity& m) {
                   w.key("name").string("opacity");
                   w.key("value").number(m.value);
                 },
                 [&](const v::RotationEffect& m) {
                   w.key("name").string("rotationEffect");
                   w.key("degrees").number(m.degrees);
                 },
                 [&](const v::ContentTransition& m) {
                   w.key("name").string("contentTransition");
                   w.key("transition").string("numericText");
                   w.key("countsDown").boolean(m.countsDown);
                 },
                 [&](const v::Resizable&) { w.key("name").string("resizable"); },
                 [&](const v::AspectRatio& m) {
                   w.key("name").string("aspectRatio");
                   w.key("contentMode").string(enumText(m.contentMode));
                 },
                 [&](const v::WidgetURL& m) {
                   w.key("name").string("widgetURL");
                   w.key("url");
                   optionalText(w, m.url);
                 },
                 [&](const v::ContainerBackground& m) {
                   w.key("name").string("containerBackground");
                   w.key("color");
                   writeColor(w, m.color);
                   w.key("placement").string("widget");
                 },
             },
             modifier);
  w.endObject();
}

// Writes one complete object per node, depth first, so the call stack grows with the nesting of
// children, overlays and clip shapes.
void writeNode(JsonWriter& w, const v::Node& node) {
  w.beginObject();
  writePrimitive(w, node.primitive);
  if (node.id) {
    w.key("id");
    // The JSON type keeps the two kinds of id apart: a text id "3" is written as a string,
    // position 3 as a number.
    std::visit(Overloaded{[&](const std::string& text) { w.string(text); },
                          [&](int64_t position) { w.integer(position); }},
               *node.id);
  }
  // A container without children still gets an empty array, while for other primitives the key is
  // missing, and anything in their `children` is not written.
  if (holdsChildren(node.primitive)) {
    w.key("children").beginArray();
    for (const v::Node& child : node.children) writeNode(w, child);
    w.endArray();
  }
  // Left out when there are none. Otherwise the array keeps the order of the node's own list.
  if (!node.modifiers.empty()) {
    w.key("modifiers").beginArray();
    for (const v::Modifier& m : node.modifiers) writeModifier(w, m);
    w.endArray();
  }
  w.endObject();
}

}  // namespace

// Adds exactly one value to the caller's writer and does not take the text out, so the tree can
// stand alone or follow a key inside a larger document.
void writeViewTree(JsonWriter& w, const Node& node) {
  writeNode(w, node);
}

}  // namespace orvane::views
