#pragma once
// The view tree: typed, immutable-once-built nodes of the view framework's primitives, each with
// its children and its modifiers in the order they were applied (innermost first). A layout
// engine, a renderer and the host's JSON writer all walk the same tree.
//
// Nodes are built the way a view's description reads:
//
//   vstack(HorizontalAlignment::leading, 0, {header, spacer(8), content})
//       .frame(Frame::flexible().maxWidth(kInfinity).alignment(Alignment::leading))
//       .widgetURL("orvane://agents");
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "records/fields.hpp"
#include "views/color.hpp"
#include "views/font.hpp"

namespace orvane::views {

// Meant for frame bounds: as a maximum it is above any finite length and so limits nothing. JSON
// has no number for infinity, so a writer has to spell it some other way.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };
enum class Alignment {
  center,
  leading,
  trailing,
  top,
  bottom,
  topLeading,
  topTrailing,
  bottomLeading,
  bottomTrailing
};
enum class RoundedCornerStyle { continuous, circular };
enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };
enum class TextAlignment { leading, center, trailing };
enum class TextCase { uppercase, lowercase };
enum class Edges { all, horizontal, vertical, top, bottom, leading, trailing };
enum class ContentMode { fill, fit };
enum class HierarchicalStyle { secondary, tertiary };

// An image decoded from file bytes: straight (not premultiplied) RGBA, 8 bits a channel, rows
// top to bottom with no padding. The pixels may be fewer than the file's: a thumbnail is decoded
// no larger than it is ever drawn.
struct DecodedImage {
  int pixelWidth = 0;  // the pixels held
  int pixelHeight = 0;
  std::vector<uint8_t> rgba;
  int fileWidth = 0;  // the image's own size, as its file gives it
  int fileHeight = 0;
};

// --- primitives ----------------------------------------------------------------------------

struct VStack {
  HorizontalAlignment alignment = HorizontalAlignment::center;
  std::optional<double> spacing;  // none: the platform's default spacing
};
struct HStack {
  VerticalAlignment alignment = VerticalAlignment::center;
  // None and 0 differ here too: 0 makes the children touch, none leaves the gap to the platform.
  std::optional<double> spacing;
};
struct ZStack {
  Alignment alignment = Alignment::center;
};
struct Spacer {
  // None states no minimum of its own, while 0 lets the gap close completely when room is short.
  std::optional<double> minLength;
};
struct Divider {};
struct ForEach {};
struct Text {
  std::string text;      // what is shown, after translation lookup and interpolation
  bool verbatim = true;  // a value shown unchanged, or a localized key
  std::string key;       // the lookup key of a localized text ("%lld agents", "%@ source%@")
};
struct Image {
  std::string systemName;  // a symbol, or
  std::string file;        // a decoded file, relative to the container
  std::shared_ptr<const DecodedImage> decoded;
  // Looks at the decoded pointer alone, so a file image must have its pixels set; filling in the
  // file name does not make it one.
  bool isSymbol() const { return decoded == nullptr; }
};
struct Circle {};
struct Capsule {
  RoundedCornerStyle style = RoundedCornerStyle::continuous;
};
struct RoundedRectangle {
  double cornerRadius = 0;
  RoundedCornerStyle style = RoundedCornerStyle::continuous;
};
struct Link {
  std::optional<std::string> destination;  // none: the URL text could not be parsed
};

using Primitive = std::variant<VStack, HStack, ZStack, Spacer, Divider, ForEach, Text, Image,
                               Circle, Capsule, RoundedRectangle, Link>;

// --- modifiers -----------------------------------------------------------------------------

struct Node;

struct FontModifier {
  Font font;
};
struct ForegroundStyle {
  std::variant<Color, HierarchicalStyle> style;
};
struct Fill {
  Color color;
};
struct Stroke {
  Color color;
  double lineWidth = 1;
  LineCap lineCap = LineCap::butt;
  LineJoin lineJoin = LineJoin::miter;
  double miterLimit = 10;
};
struct Trim {
  double from = 0, to = 1;
};
struct LineLimit {
  int64_t lines = 1;
};
struct MultilineTextAlignment {
  TextAlignment alignment = TextAlignment::leading;
};
struct TextCaseModifier {
  TextCase textCase = TextCase::uppercase;
};
struct Tracking {
  double value = 0;
};
// A fixed frame sets width and/or height; a flexible one any of the bounds (kInfinity allowed).
struct Frame {
  // Tells a reader which fields count: width and height when false, the four bounds when true. The
  // alignment belongs to both kinds.
  bool flexible = false;
  std::optional<double> width, height;
  std::optional<double> minWidth, maxWidth, minHeight, maxHeight;
  std::optional<Alignment> alignment;
};
struct Padding {
  Edges edges = Edges::all;
  double length = 16;
};
struct Background {
  Color color;
  // None means no edges were named, which is not the same as Edges::all.
  std::optional<Edges> ignoresSafeAreaEdges;
};
struct Overlay {
  Alignment alignment = Alignment::center;
  // Held by pointer because Node is still incomplete here and itself contains Modifier, so a Node
  // by value would be endlessly recursive. Copies of the outer node share this content, which is
  // why it is const.
  std::shared_ptr<const Node> content;
};
struct ClipShape {
  std::shared_ptr<const Node> shape;
};
struct Opacity {
  double value = 1;
};
struct RotationEffect {
  double degrees = 0;
};
struct ContentTransition {
  bool countsDown = false;
};  // .numericText(countsDown:)
struct Resizable {};
struct AspectRatio {
  ContentMode contentMode = ContentMode::fit;
};
struct WidgetURL {
  std::optional<std::string> url;
};
struct ContainerBackground {
  Color color;
};  // placement: widget

using Modifier =
    std::variant<FontModifier, ForegroundStyle, Fill, Stroke, Trim, LineLimit,
                 MultilineTextAlignment, TextCaseModifier, Tracking, Frame, Padding, Background,
                 Overlay, ClipShape, Opacity, RotationEffect, ContentTransition, Resizable,
                 AspectRatio, WidgetURL, ContainerBackground>;

// The identity a ForEach gives each child: a record id as text, or a position.
using Identity = std::variant<std::string, int64_t>;

struct Node {
  Primitive primitive;
  // A vector of the still incomplete Node is allowed since C++17, so children need no pointers.
  // Copying a node copies the whole subtree below it.
  std::vector<Node> children;
  // Order carries meaning: padding(8) then background(c) gives [Padding, Background], where the
  // fill covers the padding. The other way round the padding lies outside the fill.
  std::vector<Modifier> modifiers;
  std::optional<Identity> id;  // set on the children of a ForEach

  // Each modifier appends itself and hands the node on, so a chain reads in applied order.
  Node font(Font f) && { return std::move(*this).with(FontModifier{f}); }
  Node foregroundStyle(Color c) && { return std::move(*this).with(ForegroundStyle{c}); }
  Node foregroundStyle(HierarchicalStyle s) && { return std::move(*this).with(ForegroundStyle{s}); }
  Node fill(Color c) && { return std::move(*this).with(Fill{c}); }
  Node stroke(Stroke s) && { return std::move(*this).with(s); }
  Node trim(double from, double to) && { return std::move(*this).with(Trim{from, to}); }
  Node lineLimit(int64_t lines) && { return std::move(*this).with(LineLimit{lines}); }
  Node multilineTextAlignment(TextAlignment a) && {
    return std::move(*this).with(MultilineTextAlignment{a});
  }
  Node textCase(TextCase c) && { return std::move(*this).with(TextCaseModifier{c}); }
  Node tracking(double v) && { return std::move(*this).with(Tracking{v}); }
  Node frame(double width, double height) && {
    Frame f;
    f.width = width;
    f.height = height;
    return std::move(*this).with(f);
  }
  Node frame(Frame f) && { return std::move(*this).with(std::move(f)); }
  Node padding(Edges edges, double length) && {
    return std::move(*this).with(Padding{edges, length});
  }
  Node padding(double length) && { return std::move(*this).with(Padding{Edges::all, length}); }
  Node background(Color c) && { return std::move(*this).with(Background{c, std::nullopt}); }
  Node background(Color c, Edges ignoresSafeAreaEdges) && {
    return std::move(*this).with(Background{c, ignoresSafeAreaEdges});
  }
  Node overlay(Node content, Alignment a = Alignment::center) && {
    return std::move(*this).with(Overlay{a, std::make_shared<const Node>(std::move(content))});
  }
  Node clipShape(Node shape) && {
    return std::move(*this).with(ClipShape{std::make_shared<const Node>(std::move(shape))});
  }
  Node opacity(double v) && { return std::move(*this).with(Opacity{v}); }
  Node rotationEffect(double degrees) && { return std::move(*this).with(RotationEffect{degrees}); }
  Node contentTransitionNumericText(bool countsDown) && {
    return std::move(*this).with(ContentTransition{countsDown});
  }
  Node resizable() && { return std::move(*this).with(Resizable{}); }
  Node aspectRatio(ContentMode m) && { return std::move(*this).with(AspectRatio{m}); }
  Node widgetURL(std::optional<std::string> url) && {
    return std::move(*this).with(WidgetURL{std::move(url)});
  }
  Node containerBackground(Color c) && { return std::move(*this).with(ContainerBackground{c}); }
  Node identified(Identity identity) && {
    id = std::move(identity);
    return std::move(*this);
  }

  // Appends and never merges or replaces: padding(Edges::horizontal, 8) followed by
  // padding(Edges::vertical, 6) leaves two Padding entries, and two font() calls leave both fonts
  // in the list.
  Node with(Modifier m) && {
    modifiers.push_back(std::move(m));
    return std::move(*this);
  }
};

// Flexible frame bounds, named as the modifier's arguments are.
struct FlexibleFrame {
  Frame f{true, {}, {}, {}, {}, {}, {}, {}};
  FlexibleFrame& minWidth(double v) {
    f.minWidth = v;
    return *this;
  }
  FlexibleFrame& maxWidth(double v) {
    f.maxWidth = v;
    return *this;
  }
  FlexibleFrame& minHeight(double v) {
    f.minHeight = v;
    return *this;
  }
  FlexibleFrame& maxHeight(double v) {
    f.maxHeight = v;
    return *this;
  }
  FlexibleFrame& alignment(Alignment a) {
    f.alignment = a;
    return *this;
  }
  operator Frame() const { return f; }
};

}  // namespace orvane::views

// The texts of the node enumerations, as the view tree's JSON and tests name them.
namespace orvane::records {
// Specializations must sit in the namespace of the primary template, so orvane::records is
// reopened here after the view types are complete.
template <>
struct EnumTexts<views::HorizontalAlignment> {
  using A = views::HorizontalAlignment;
  static constexpr std::pair<A, std::string_view> cases[] = {
      {A::leading, "leading"}, {A::center, "center"}, {A::trailing, "trailing"}};
};
template <>
struct EnumTexts<views::VerticalAlignment> {
  using A = views::VerticalAlignment;
  static constexpr std::pair<A, std::string_view> cases[] = {
      {A::top, "top"}, {A::center, "center"}, {A::bottom, "bottom"}};
};
template <>
struct EnumTexts<views::Alignment> {
  using A = views::Alignment;
  // Texts are unique only within one table: "leading" and "top" also occur for other enums, so
  // text can be turned back into a value only when the enum type is known.
  static constexpr std::pair<A, std::string_view> cases[] = {{A::center, "center"},
                                                             {A::leading, "leading"},
                                                             {A::trailing, "trailing"},
                                                             {A::top, "top"},
                                                             {A::bottom, "bottom"},
                                                             {A::topLeading, "topLeading"},
                                                             {A::topTrailing, "topTrailing"},
                                                             {A::bottomLeading, "bottomLeading"},
                                                             {A::bottomTrailing, "bottomTrailing"}};
};
template <>
struct EnumTexts<views::RoundedCornerStyle> {
  using S = views::RoundedCornerStyle;
  static constexpr std::pair<S, std::string_view> cases[] = {{S::continuous, "continuous"},
                                                             {S::circular, "circular"}};
};
template <>
struct EnumTexts<views::LineCap> {
  using C = views::LineCap;
  static constexpr std::pair<C, std::string_view> cases[] = {
      {C::butt, "butt"}, {C::round, "round"}, {C::square, "square"}};
};
template <>
struct EnumTexts<views::LineJoin> {
  using J = views::LineJoin;
  static constexpr std::pair<J, std::string_view> cases[] = {
      {J::miter, "miter"}, {J::round, "round"}, {J::bevel, "bevel"}};
};
template <>
struct EnumTexts<views::TextAlignment> {
  using A = views::TextAlignment;
  static constexpr std::pair<A, std::string_view> cases[] = {
      {A::leading, "leading"}, {A::center, "center"}, {A::trailing, "trailing"}};
};
template <>
struct EnumTexts<views::TextCase> {
  using C = views::TextCase;
  static constexpr std::pair<C, std::string_view> cases[] = {{C::uppercase, "uppercase"},
                                                             {C::lowercase, "lowercase"}};
};
template <>
struct EnumTexts<views::Edges> {
  using E = views::Edges;
  // The texts match the enumerator names letter for letter, and renaming one changes the JSON that
  // names it.
  static constexpr std::pair<E, std::string_view> cases[] = {
      {E::all, "all"},          {E::horizontal, "horizontal"}, {E::vertical, "vertical"},
      {E::top, "top"},          {E::bottom, "bottom"},         {E::leading, "leading"},
      {E::trailing, "trailing"}};
};
template <>
struct EnumTexts<views::ContentMode> {
  using M = views::ContentMode;
  static constexpr std::pair<M, std::string_view> cases[] = {{M::fill, "fill"}, {M::fit, "fit"}};
};
template <>
struct EnumTexts<views::HierarchicalStyle> {
  using S = views::HierarchicalStyle;
  static constexpr std::pair<S, std::string_view> cases[] = {{S::secondary, "secondary"},
                                                             {S::tertiary, "tertiary"}};
};
}  // namespace orvane::records
