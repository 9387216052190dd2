// Sections whose type has no renderer: a caption of the label, or of the type.
#include <gtest/gtest.h>

#include "customizable/section_renderers.hpp"
#include "view_tree.hpp"

namespace orvane::customizable {
namespace {

using namespace fixtures;

TEST(FallbackLabel, ShowsTheLabelOrElseTheType) {
  const auto scheme = distinctScheme();
  // These calls go through sectionView, which picks a renderer by type; with none for "chart", the
  // label itself becomes the whole node.
  const auto labelled =
      sectionView({"s", "chart", "d", "Sales chart", std::nullopt}, nullptr, scheme);
  EXPECT_EQ(as<views::Text>(labelled).text, "Sales chart");
  // The label comes from the design, so it is shown as written and not looked up for translation.
  EXPECT_TRUE(as<views::Text>(labelled).verbatim);
  EXPECT_EQ(fontOf(labelled), views::Font::textStyle(views::TextStyle::caption));
  EXPECT_EQ(foregroundColor(labelled), secondaryOf(scheme));
  const auto unlabelled =
      sectionView({"s", "image", "d", std::nullopt, std::nullopt}, nullptr, scheme);
  EXPECT_EQ(as<views::Text>(unlabelled).text, "image");
}

TEST(FallbackLabel, ChartAndImageDataDrawNothingMore) {
  // Every chart and image member used here has a value, so an empty result cannot be put down to
  // missing data.
  CustomizableWidgetSectionData data;
  data.chartValues = std::vector<double>{1, 2, 3};
  data.imageURL = "https://example.com/a.png";
  data.imageOverlayText = "Overlay";
  const auto node =
      sectionView({"s", "chart", "d", "Chart", std::nullopt}, &data, distinctScheme());
  // texts() reports only texts, so the child count is needed to rule out shapes or images as well.
  EXPECT_TRUE(node.children.empty());
  EXPECT_EQ(texts(node), std::vector<std::string>{"Chart"});
}

}  // namespace
}  // namespace orvane::customizable
