// The customizable widget's view trees through the command-line host.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <string>
#include <vector>

#include "design_files.hpp"
#include "support/run_host.hpp"
#include "support/temp_store.hpp"

namespace orvane::customizable {
namespace {

using simdjson::dom::element;
using testing::TempStore;

// Fixes the host's clock, so the output does not depend on when the test runs.
constexpr const char* kNow = "2026-03-01T08:15:00Z";

// Takes the store's root and group as strings, not a TempStore, so that the sample store in the
// source tree can be viewed too. The returned element lives in the parser's memory: keep the
// parser alive and do not parse with it again while the element is in use.
element view(const std::string& storeRoot, const std::string& appGroup,
             const std::vector<std::string>& options, simdjson::dom::parser& parser) {
  std::vector<std::string> args{"--store", storeRoot, "--app-group", appGroup,
                                "--now",   kNow,      "view",        "CustomizableWidget"};
  args.insert(args.end(), options.begin(), options.end());
  const auto result = testing::runHostProgram(args);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  element root;
  EXPECT_EQ(parser.parse(result.out).get(root), simdjson::SUCCESS) << result.out;
  return root;
}

std::string_view text(element e) {
  return std::string_view(e["text"]);
}

// Every shown text below a node, depth first.
void collectTexts(element node, std::vector<std::string>& out) {
  std::string_view type = node["type"];
  if (type == "Text") out.emplace_back(text(node));
  simdjson::dom::array children;
  // A node without children, such as a Text, makes this lookup fail, which ends the recursion.
  if (node["children"].get(children) == simdjson::SUCCESS) {
    for (element child : children) collectTexts(child, out);
  }
}

// Copies the texts into strings, so the result stays valid after the parser is gone, unlike the
// views from modifierNames.
std::vector<std::string> textsOf(element node) {
  std::vector<std::string> out;
  collectTexts(node, out);
  return out;
}

// Names in the order the modifiers are applied, innermost first. The views point into the parser's
// memory.
std::vector<std::string_view> modifierNames(element node) {
  std::vector<std::string_view> out;
  for (element m : simdjson::dom::array(node["modifiers"])) out.push_back(m["name"]);
  return out;
}

TEST(CustomizableViewCli, DesignIsDrawnSectionBySectionInsideTheContainerBackground) {
  TempStore store;
  // The four sections cover data found (rev, sprint), a source id the snapshot lacks (none), and a
  // type that differs from a known one only in its capital letter (Metric).
  store.write("WidgetConfigs/design.json",
              fixtures::designJSON(
                  "abc", R"({"id":"m","type":"metric","dataSourceId":"rev","label":"Straße"},)"
                         R"({"id":"p","type":"progress","dataSourceId":"sprint"},)"
                         R"({"id":"c","type":"countdown","dataSourceId":"none","label":"Launch"},)"
                         R"({"id":"x","type":"Metric","dataSourceId":"rev"})"));
  store.write("WidgetSnapshots/abc.json",
              fixtures::snapshotJSON(
                  "abc", R"("rev":{"metricValue":"42"},"sprint":{"progressValue":-0.5})"));
  simdjson::dom::parser parser;
  const element root =
      view(store.root().string(), store.group().id, {"--family", "systemLarge"}, parser);

  EXPECT_EQ(std::string_view(root["type"]), "VStack");
  EXPECT_EQ(std::string_view(root["alignment"]), "leading");
  EXPECT_EQ(double(root["spacing"]), 8);
  // The order is part of the check, since the modifiers are read by index below: 0 is the padding,
  // 1 the frame, 2 the design's background and 3 the container's.
  EXPECT_EQ(modifierNames(root), (std::vector<std::string_view>{"padding", "frame", "background",
                                                                "containerBackground"}));
  const simdjson::dom::array modifiers = root["modifiers"];
  EXPECT_EQ(double(modifiers.at(0)["length"]), 12);
  EXPECT_EQ(std::string_view(modifiers.at(1)["maxWidth"]), "infinity");
  EXPECT_EQ(std::string_view(modifiers.at(1)["alignment"]), "topLeading");
  // The design's "#102030" is split into bytes and scaled to 0..1: 0x10 is 16, so red is 16/255,
  // and blue is 48/255.
  EXPECT_EQ(double(modifiers.at(2)["color"]["red"]), 0x10 / 255.0);
  EXPECT_EQ(double(modifiers.at(2)["color"]["blue"]), 0x30 / 255.0);
  EXPECT_EQ(std::string_view(modifiers.at(2)["ignoresSafeAreaEdges"]), "all");
  // The container background keeps its own colour; the design's red would be about 0.063.
  EXPECT_EQ(double(modifiers.at(3)["color"]["red"]), 0.11);
  EXPECT_EQ(std::string_view(modifiers.at(3)["placement"]), "widget");

  // The sections are not direct children of the root: its first child holds them, one per section
  // of the design and in the same order.
  const simdjson::dom::array sections = root["children"].at(0)["children"];
  ASSERT_EQ(sections.size(), 4u);
  const char* ids[] = {"m", "p", "c", "x"};
  // Upper-casing is done on full Unicode text, so "ß" becomes "SS". The progress of -0.5 is shown
  // as "-50%" without clamping, the countdown label keeps its case, and the type "Metric" matches
  // no renderer, so its own name is shown.
  const std::vector<std::string> shown[] = {
      {"STRASSE", "42"}, {"-50%"}, {"Launch", "--"}, {"Metric"}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(std::string_view(sections.at(i)["id"]), ids[i]);
    EXPECT_EQ(textsOf(sections.at(i)), shown[i]) << ids[i];
  }
  // Down the tree: section 1 is the progress stack, its child 0 the ring, and the ring's children
  // are track, arc and percent text. The key holds the format, while the text holds the finished
  // "-50%".
  const element percent = sections.at(1)["children"].at(0)["children"].at(2);
  EXPECT_EQ(std::string_view(percent["key"]), "%lld%%");
  EXPECT_FALSE(bool(percent["verbatim"]));
  const element arc = sections.at(1)["children"].at(0)["children"].at(1);
  // The arc's modifiers are trim, stroke and rotation in that order, and the trim takes the
  // negative value as it is.
  EXPECT_EQ(double(arc["modifiers"].at(0)["to"]), -0.5);
  EXPECT_EQ(std::string_view(arc["modifiers"].at(1)["lineCap"]), "round");
  EXPECT_EQ(double(arc["modifiers"].at(2)["degrees"]), -90);
}

// A design is in the store on purpose: the placeholder entry must not pick it up. Its view is
// centred and, unlike a design's view, has no padding modifier.
TEST(CustomizableViewCli, PlaceholderInvitesTheUserInEveryFamily) {
  TempStore store;
  store.write("WidgetConfigs/design.json", fixtures::designJSON("abc"));
  for (const char* family : {"systemSmall", "systemMedium", "systemLarge"}) {
    // A new parser for each family, because root refers to its memory.
    simdjson::dom::parser parser;
    const element root = view(store.root().string(), store.group().id,
                              {"--family", family, "--entry", "placeholder"}, parser);
    EXPECT_EQ(std::string_view(root["alignment"]), "center") << family;
    EXPECT_EQ(std::string_view(root["children"].at(0)["systemName"]), "square.grid.2x2");
    EXPECT_EQ(textsOf(root), (std::vector<std::string>{"Create a widget", "Use Shapewright"}));
    EXPECT_EQ(modifierNames(root),
              (std::vector<std::string_view>{"frame", "background", "containerBackground"}));
  }
}

// The sample store's design uses every section type, with data for each.
TEST(CustomizableViewCli, SampleStoreDesignShowsEverySection) {
  simdjson::dom::parser parser;
  // ORVANE_SOURCE_DIR must be defined by the build as the root of the source tree. The test reads
  // the real sample files, so a change to them must be matched in the list below.
  const element root = view(std::string(ORVANE_SOURCE_DIR) + "/examples/store", "group.app.orvane",
                            {"--family", "systemLarge", "--entry", "timeline"}, parser);
  const simdjson::dom::array sections = root["children"].at(0)["children"];
  std::vector<std::string> all;
  for (element section : sections) {
    for (auto& t : textsOf(section)) all.push_back(t);
  }
  EXPECT_EQ(sections.size(), 6u);
  EXPECT_EQ(all, (std::vector<std::string>{
                     "REVENUE", "$12.4k", "this week", "TODAY", "Review the pipeline run report",
                     "Reply to the design feedback", "Ship the digest summary", "42%", "Sprint 14",
                     "\u201CSimplicity is prerequisite for reliability.\u201D",
                     "\u2014 Edsger W. Dijkstra", "Days to launch", "--", "Weekly trend"}));
}

}  // namespace
}  // namespace orvane::customizable
