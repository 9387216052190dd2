// The view tree's JSON: each primitive's type and arguments, children, ids and modifiers.
#include "views/view_json.hpp"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <memory>
#include <string>

#include "views/builder.hpp"

namespace orvane::views {
namespace {

using simdjson::dom::element;

// Writes a view tree as JSON with writeViewTree, parses it back with simdjson, and checks the
// result by key or as compact text. Tests build a node, pass it to json() and read the returned
// element, which points into the fixture's parser. The next json() call reuses that parser, so a
// test finishes with one element before asking for another. ModifierJSON builds on the same
// fixture to run a table with one modifier per case.
class ViewJSON : public ::testing::Test {
 protected:
  // The node's JSON, parsed; valid until the next call.
  element json(const Node& node) {
    records::JsonWriter w;
    writeViewTree(w, node);
    text_ = w.take();
    element root;
    EXPECT_EQ(parser_.parse(text_).get(root), simdjson::SUCCESS) << text_;
    return root;
  }
  // Copies the text out of the parser's memory, so the string outlives the next json() call. A
  // value that is missing or not a string throws, which fails the test.
  static std::string str(element e) { return std::string(std::string_view(e.get_string())); }
  // True for a key whose value is null as well. Tests use this to tell a key that is left out from
  // one written as null, which is_null() checks.
  static bool has(element e, const char* key) { return e[key].error() == simdjson::SUCCESS; }

  // Owns the parsed document that the elements refer to, so it has to be a member and not a local
  // of json().
  simdjson::dom::parser parser_;
  std::string text_;
};

TEST_F(ViewJSON, StacksCarryAlignmentSpacingAndChildrenInOrder) {
  const element root =
      json(vstack(HorizontalAlignment::leading, std::nullopt, spacer(), spacer(3.0),
                  hstack(VerticalAlignment::bottom, 16.0), zstack(Alignment::topLeading)));
  EXPECT_EQ(str(root["type"]), "VStack");
  EXPECT_EQ(str(root["alignment"]), "leading");
  EXPECT_TRUE(root["spacing"].is_null()) << "the platform's default spacing";
  EXPECT_FALSE(has(root, "modifiers")) << "left out when there are none";
  simdjson::dom::array children = root["children"].get_array();
  // Stops here on a wrong count, since the checks below address the children by index.
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(str(children.at(0)["type"]), "Spacer");
  EXPECT_TRUE(children.at(0)["minLength"].is_null());
  EXPECT_FALSE(has(children.at(0), "children")) << "only stacks, ForEach and Link have children";
  EXPECT_EQ(double(children.at(1)["minLength"]), 3.0);
  EXPECT_EQ(str(children.at(2)["alignment"]), "bottom");
  EXPECT_EQ(double(children.at(2)["spacing"]), 16.0);
  EXPECT_EQ(children.at(2)["children"].get_array().size(), 0u) << "an empty stack still lists them";
  EXPECT_EQ(str(children.at(3)["type"]), "ZStack");
  EXPECT_EQ(str(children.at(3)["alignment"]), "topLeading");
  // A ZStack has no spacing key at all, unlike the outer stack, whose unset spacing is present as
  // null.
  EXPECT_FALSE(has(children.at(3), "spacing"));
}

TEST_F(ViewJSON, VerbatimAndLocalizedTexts) {
  // The percent sign must come through untouched, because verbatim text is not treated as a
  // format.
  const element plain = json(verbatim("100% sure"));
  EXPECT_EQ(str(plain["type"]), "Text");
  EXPECT_EQ(str(plain["text"]), "100% sure");
  EXPECT_TRUE(bool(plain["verbatim"]));
  EXPECT_FALSE(has(plain, "key"));

  // The arguments fill the placeholders in order, 12 for %lld and "s" for %@, giving "12 sources".
  // The key keeps the unfilled format, so a reader of the JSON can see both.
  const element counted = json(localized("%lld source%@", {int64_t{12}, std::string("s")}));
  EXPECT_EQ(str(counted["text"]), "12 sources");
  EXPECT_FALSE(bool(counted["verbatim"]));
  EXPECT_EQ(str(counted["key"]), "%lld source%@");
}

TEST_F(ViewJSON, ForEachChildrenCarryTheirElementsIdentity) {
  const std::vector<std::string> names = {"a", "b"};
  // The first function gives an element's identity and the second its views. Each element yields a
  // text and a divider, so two names make four children, and both views of an element carry the
  // same id.
  const element byId = json(forEach(
      names, [](const std::string& n, int64_t) -> Identity { return "ID-" + n; },
      [](const std::string& n, int64_t) { return Children::of(verbatim(n), divider()); }));
  EXPECT_EQ(str(byId["type"]), "ForEach");
  simdjson::dom::array children = byId["children"].get_array();
  ASSERT_EQ(children.size(), 4u) << "two views per element";
  const char* ids[] = {"ID-a", "ID-a", "ID-b", "ID-b"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(str(children.at(i)["id"]), ids[i]);

  // The identity here is an integer, which has to stay a JSON number instead of becoming a string.
  // Positions count from 0, so the second child has id 1.
  const element byPosition = json(forEach(
      names, [](const std::string&, int64_t position) -> Identity { return position; },
      [](const std::string& n, int64_t) { return verbatim(n); }));
  EXPECT_EQ(int64_t(byPosition["children"].at(1)["id"]), 1) << "a position is a number";
  // The ids belong to the children; the ForEach node itself has none.
  EXPECT_FALSE(has(byPosition, "id"));
}

TEST_F(ViewJSON, LinksAndImages) {
  const element withURL = json(link("orvane://todo", systemImage("star")));
  EXPECT_EQ(str(withURL["type"]), "Link");
  EXPECT_EQ(str(withURL["destination"]), "orvane://todo");
  EXPECT_EQ(str(withURL["children"].at(0)["systemName"]), "star");
  EXPECT_FALSE(has(withURL["children"].at(0), "file"));
  // A link without a URL keeps its destination key, with null as the value. This call replaces the
  // document behind withURL, so it comes after the last use of that element.
  EXPECT_TRUE(json(link(std::nullopt, verbatim("x")))["destination"].is_null());

  // The 24 bytes are 3 * 2 pixels of four bytes each.
  auto pixels =
      std::make_shared<const DecodedImage>(DecodedImage{3, 2, std::vector<uint8_t>(24), 3, 2});
  const element file = json(decodedImage("FeedThumbnails/a.png", pixels));
  EXPECT_EQ(str(file["type"]), "Image");
  EXPECT_EQ(str(file["file"]), "FeedThumbnails/a.png");
  EXPECT_EQ(int64_t(file["pixelWidth"]), 3);
  EXPECT_EQ(int64_t(file["pixelHeight"]), 2);
  // An image has either a symbol name or a file: the star above lacks "file", and this one lacks
  // "systemName".
  EXPECT_FALSE(has(file, "systemName"));
}

TEST_F(ViewJSON, Shapes) {
  // Comparing the whole compact text fixes the order of the keys and also shows that nothing else
  // is written, such as an empty modifiers or children list.
  EXPECT_EQ(simdjson::to_string(json(circle())), R"({"type":"Circle"})");
  EXPECT_EQ(simdjson::to_string(json(capsule(RoundedCornerStyle::continuous))),
            R"({"type":"Capsule","style":"continuous"})");
  EXPECT_EQ(simdjson::to_string(json(roundedRectangle(8, RoundedCornerStyle::circular))),
            R"({"type":"RoundedRectangle","cornerRadius":8,"style":"circular"})");
  EXPECT_EQ(simdjson::to_string(json(divider())), R"({"type":"Divider"})");
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores, as GoogleTest requires.
struct ModifierCase {
  const char* name;
  Modifier modifier;
  const char* json;  // the modifier's object, compact
};

// ViewJSON supplies json() and the parser, and WithParamInterface supplies GetParam(), so each row
// runs as a test of its own with a fresh fixture.
class ModifierJSON : public ViewJSON, public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(ModifierJSON, HasItsNameAndArguments) {
  // The circle has no modifiers of its own, so the list holds just the one under test.
  const element root = json(circle().with(GetParam().modifier));
  simdjson::dom::array modifiers = root["modifiers"].get_array();
  ASSERT_EQ(modifiers.size(), 1u);
  EXPECT_EQ(simdjson::to_string(modifiers.at(0)), GetParam().json);
}

// Sets only the colour, width and cap. The join and miter limit keep their defaults, which the
// Stroke row expects to see written out as "miter" and 10.
Stroke ring() {
  Stroke s;
  s.color = Color::srgb(1, 0.5, 0.25, 0.5);
  s.lineWidth = 2;
  s.lineCap = LineCap::round;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModifierJSON,
    ::testing::Values(
        ModifierCase{"FixedFont",
                     FontModifier{Font::system(48, FontWeight::heavy, FontDesign::rounded)},
                     R"({"name":"font","font":{"size":48,"weight":"heavy","design":"rounded"}})"},
        ModifierCase{"TextStyleFont", FontModifier{Font::textStyle(TextStyle::title2)},
                     R"({"name":"font","font":{"style":"title2"}})"},
        ModifierCase{
            "DefaultDesignItalic",
            FontModifier{Font::system(TextStyle::caption, FontDesign::standard).italicized()},
            R"({"name":"font","font":{"style":"caption","design":"default","italic":true}})"},
        ModifierCase{"NamedColour", ForegroundStyle{kWhite.opacity(0.5)},
                     R"({"name":"foregroundStyle","color":{"name":"white","opacity":0.5}})"},
        ModifierCase{
            "GreyColour", ForegroundStyle{Color::srgbWhite(0.25)},
            R"({"name":"foregroundStyle","color":{"red":0.25,"green":0.25,"blue":0.25,"opacity":1}})"},
        ModifierCase{"HierarchicalStyle", ForegroundStyle{HierarchicalStyle::tertiary},
                     R"({"name":"foregroundStyle","style":"tertiary"})"},
        ModifierCase{"Fill", Fill{kPurple},
                     R"({"name":"fill","color":{"name":"purple","opacity":1}})"},
        ModifierCase{"Stroke", ring(),
                     R"({"name":"stroke","color":{"red":1,"green":0.5,"blue":0.25,"opacity":0.5},)"
                     R"("lineWidth":2,"lineCap":"round","lineJoin":"miter","miterLimit":10})"},
        ModifierCase{"Trim", Trim{0, 0.75}, R"({"name":"trim","from":0,"to":0.75})"},
        ModifierCase{"LineLimit", LineLimit{2}, R"({"name":"lineLimit","lines":2})"},
        ModifierCase{"MultilineTextAlignment", MultilineTextAlignment{TextAlignment::leading},
                     R"({"name":"multilineTextAlignment","alignment":"leading"})"},
        ModifierCase{"TextCase", TextCaseModifier{TextCase::uppercase},
                     R"({"name":"textCase","case":"uppercase"})"},
        ModifierCase{"Tracking", Tracking{0.5}, R"({"name":"tracking","value":0.5})"},
        ModifierCase{"FixedFrame", Frame{false, 24, 24, {}, {}, {}, {}, {}},
                     R"({"name":"frame","width":24,"height":24})"},
        ModifierCase{"FixedWidthOnly", Frame{false, 3, {}, {}, {}, {}, {}, {}},
                     R"({"name":"frame","width":3})"},
        ModifierCase{"FlexibleFrame",
                     Frame(FlexibleFrame().maxWidth(kInfinity).alignment(Alignment::leading)),
                     R"({"name":"frame","maxWidth":"infinity","alignment":"leading"})"},
        ModifierCase{"FlexibleBounds",
                     Frame(FlexibleFrame().minWidth(10).minHeight(5).maxHeight(kInfinity)),
                     R"({"name":"frame","minWidth":10,"minHeight":5,"maxHeight":"infinity"})"},
        ModifierCase{"Padding", Padding{Edges::horizontal, 8},
                     R"({"name":"padding","edges":"horizontal","length":8})"},
        ModifierCase{
            "Background", Background{Color::srgbWhite(0.5), std::nullopt},
            R"({"name":"background","color":{"red":0.5,"green":0.5,"blue":0.5,"opacity":1}})"},
        ModifierCase{
            "BackgroundIgnoringEdges", Background{kRed, Edges::all},
            R"({"name":"background","color":{"name":"red","opacity":1},"ignoresSafeAreaEdges":"all"})"},
        ModifierCase{"Overlay", Overlay{Alignment::center, std::make_shared<const Node>(circle())},
                     R"({"name":"overlay","alignment":"center","content":{"type":"Circle"}})"},
        ModifierCase{
            "ClipShape",
            ClipShape{std::make_shared<const Node>(capsule(RoundedCornerStyle::continuous))},
            R"({"name":"clipShape","shape":{"type":"Capsule","style":"continuous"}})"},
        ModifierCase{"Opacity", Opacity{0.25}, R"({"name":"opacity","value":0.25})"},
        ModifierCase{"RotationEffect", RotationEffect{-90},
                     R"({"name":"rotationEffect","degrees":-90})"},
        ModifierCase{
            "ContentTransition", ContentTransition{false},
            R"({"name":"contentTransition","transition":"numericText","countsDown":false})"},
        ModifierCase{"Resizable", Resizable{}, R"({"name":"resizable"})"},
        ModifierCase{"AspectRatio", AspectRatio{ContentMode::fill},
                     R"({"name":"aspectRatio","contentMode":"fill"})"},
        ModifierCase{"WidgetURL", WidgetURL{"orvane://feed"},
                     R"({"name":"widgetURL","url":"orvane://feed"})"},
        ModifierCase{"WidgetURLNone", WidgetURL{std::nullopt},
                     R"({"name":"widgetURL","url":null})"},
        ModifierCase{
            "ContainerBackground", ContainerBackground{Color::srgbWhite(0.5)},
            R"({"name":"containerBackground","color":{"red":0.5,"green":0.5,"blue":0.5,"opacity":1},"placement":"widget"})"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ViewJSON, ModifiersInTheOrderApplied) {
  const element root = json(verbatim("x")
                                .font(Font::textStyle(TextStyle::body))
                                .padding(Edges::top, 2)
                                .lineLimit(1)
                                .padding(Edges::bottom, 3));
  simdjson::dom::array modifiers = root["modifiers"].get_array();
  // The two paddings stay separate entries. Merging them, or grouping modifiers by kind, would
  // lose the order in which they wrap the view.
  ASSERT_EQ(modifiers.size(), 4u);
  const char* names[] = {"font", "padding", "lineLimit", "padding"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(str(modifiers.at(i)["name"]), names[i]);
  // The edges tell the two paddings apart, which their names alone cannot do.
  EXPECT_EQ(str(modifiers.at(1)["edges"]), "top");
  EXPECT_EQ(str(modifiers.at(3)["edges"]), "bottom");
}

TEST_F(ViewJSON, OverlayContentIsAWholeNodeWithItsModifiers) {
  Stroke s;
  s.color = kGray;
  // Stroke and frame are applied to the inner circle, so they must appear inside the overlay's
  // content. The outer circle's own list holds only the overlay, at index 0.
  const element root = json(circle().overlay(circle().stroke(s).frame(8, 8)));
  const element content = root["modifiers"].at(0)["content"];
  EXPECT_EQ(str(content["type"]), "Circle");
  EXPECT_EQ(str(content["modifiers"].at(0)["name"]), "stroke");
  EXPECT_EQ(str(content["modifiers"].at(1)["name"]), "frame");
}

}  // namespace
}  // namespace orvane::views
