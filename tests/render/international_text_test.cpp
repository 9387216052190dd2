// Record texts in any script: every widget that shows texts from records, in every family it
// offers, with titles, names, lines and values in Japanese, Arabic, Hindi and with emoji. Every
// glyph is found in some installed face (pango counts none unknown), every text's ink stays in
// the tile, right-to-left text is laid out right to left, and the emoji face draws no plain
// letters, digits or spaces (it holds digits, "#" and spaces too, as keycap bases).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "customizable/widget_entry.hpp"
#include "widget_fixture.hpp"

namespace orvane::render {
namespace {

using namespace testing;
using catalogue::AnyEntry;

// Crosses the widgets that show record texts with the families each supports and with five
// scripts, and makes one test case of every combination. The functions ending in Showing build an
// entry from a text, widgetsShowingRecordTexts ties them to widget kinds, and
// everyWidgetFamilyAndScript expands the product. Each test lays its widget out, walks the
// laid-out nodes and asks pango about glyphs, faces, ink and direction. Nothing is painted: where
// the ink falls is worked out from the layout.
struct Script {
  std::string name;
  std::string text;
  bool rightToLeft = false;
};

// The flag is the direction expected at the start of a shown text. The mixed sample begins with an
// Arabic word, so it counts as right to left in spite of the Latin name and the digits in it.
const Script kScripts[] = {
    {"Japanese", "新しいモデルが公開されました、今日の要約"},
    {"Arabic", "ملخص الأخبار اليومية عن الذكاء الاصطناعي", true},
    {"ArabicWithLatin", "تقرير 2026 عن GPT-5 والنماذج المفتوحة", true},
    {"Hindi", "आज की मुख्य खबरें और सारांश"},
    {"Emoji", "Launch day 🚀 all checks ✅ 👍🏽 ❤️ 🇯🇵"},
};

// Every record text of each widget's entry is `text`.
AnyEntry agentsShowing(const std::string& text) {
  return agents(2, text);
}

AnyEntry feedShowing(const std::string& text) {
  std::vector<records::FeedItemMock> items;
  for (uint8_t n = 1; n <= 4; ++n) {
    auto item = feedItem(n, text, 60.0 * n);
    item.subtitle = text;
    item.productType = "podcast";
    item.contentIcon = "waveform";
    items.push_back(std::move(item));
  }
  return feed(std::move(items));
}

AnyEntry digestShowing(const std::string& text) {
  return digest(text, text, 3, {text, text, text});
}

AnyEntry pipelinesShowing(const std::string& text) {
  timelines::PipelineTriggerEntry entry{kNow, {}, {}};
  for (uint8_t n = 1; n <= 3; ++n) {
    entry.pipelines.push_back({uuidNumbered(n), text, text, true});
  }
  return entry;
}

AnyEntry tasksShowing(const std::string& text) {
  return tasks({text, text, text});
}

// A design of one section of `type` (so that it fits every family) with every value `text`.
AnyEntry designShowing(const std::string& type, const std::string& text) {
  using namespace customizable;
  CustomizableWidgetConfig config;
  // The same id is given to the snapshot below, which carries this design's data.
  config.id = "design";
  config.name = text;
  config.family = "systemMedium";
  config.colorScheme = defaultColorScheme();
  config.refreshCadence = 600;
  // "source" is also the key under which the snapshot holds the section's data, so the two have to
  // change together.
  config.sections.push_back({"section", type, "source", text, std::nullopt});
  // Values for the different section types are filled in together, so one builder serves every
  // type without branching on it.
  CustomizableWidgetSectionData data;
  data.metricValue = text;
  data.metricLabel = text;
  data.listItems = std::vector<std::string>{text, text};
  data.progressValue = 0.4;
  data.progressLabel = text;
  data.countdownLabel = text;
  data.quoteText = text;
  data.quoteAttribution = text;
  return CustomizableWidgetEntry{kNow, config,
                                 CustomizableWidgetSnapshot{"design", {{"source", data}}, kNow}};
}

// The entry is a function because each script needs its own. The name goes into the test names and
// has to be unique, which the kind is not: all designs share CustomizableWidget.
struct Widget {
  std::string kind;
  std::string name;
  std::function<AnyEntry(const std::string& text)> entry;
};

std::vector<Widget> widgetsShowingRecordTexts() {
  std::vector<Widget> out = {
      {"AgentStatusWidget", "AgentStatus", &agentsShowing},
      {"FeedHighlightsWidget", "FeedHighlights", &feedShowing},
      {"NewsDigestWidget", "NewsDigest", &digestShowing},
      {"PipelineTriggerWidget", "PipelineTrigger", &pipelinesShowing},
      {"ToDoFocusWidget", "ToDoFocus", &tasksShowing},
  };
  for (std::string type : {"metric", "bulletList", "progress", "quote", "countdown", "other"}) {
    // The lambda copies type, because it is called after the loop variable is gone.
    out.push_back({"CustomizableWidget", "Customizable_" + type,
                   [type](const std::string& text) { return designShowing(type, text); }});
  }
  return out;
}

struct TextCase {
  std::string kind;
  std::string name;
  WidgetFamily family;
  Script script;
  AnyEntry entry;
};

// Without this operator GoogleTest would describe a failing case by the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TextCase& c) {
  return os << c.name << " " << catalogue::familyName(c.family) << " " << c.script.name;
}

std::vector<TextCase> everyWidgetFamilyAndScript() {
  std::vector<TextCase> out;
  for (const Widget& w : widgetsShowingRecordTexts()) {
    // The families come from the catalogue, so a family added to a widget there gets its cases
    // without a change here. The kind must be one the catalogue knows, since the result is
    // dereferenced.
    for (WidgetFamily family : catalogue::widgetOfKind(w.kind)->supportedFamilies) {
      for (const Script& s : kScripts) out.push_back({w.kind, w.name, family, s, w.entry(s.text)});
    }
  }
  return out;
}

constexpr std::string_view kEmojiFace = "Noto Color Emoji";

// The runs of plain ASCII text that the emoji face draws.
std::vector<std::string> asciiRunsInTheEmojiFace(PangoLayout* layout) {
  std::vector<std::string> out;
  // This is a view of text the layout owns. The offsets and lengths of the runs count bytes in it,
  // not characters.
  const std::string_view text = pango_layout_get_text(layout);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    // Pango gives a null run at the end of each line. In a do-while loop, continue jumps to the
    // condition, so the iterator still moves on.
    if (!run) continue;
    const std::string_view runText = text.substr(static_cast<std::size_t>(run->item->offset),
                                                 static_cast<std::size_t>(run->item->length));
    // In UTF-8 every byte of a character beyond ASCII is 0x80 or more, so a run with a real emoji
    // in it is not reported. The cast matters where char is signed: such bytes would be negative
    // and pass as less than 0x80.
    const bool ascii = std::all_of(runText.begin(), runText.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The description is a new object that must be freed, and the family name belongs to it, so
    // the comparison comes before the free.
    PangoFontDescription* face = pango_font_describe(run->item->analysis.font);
    if (ascii && pango_font_description_get_family(face) == kEmojiFace) {
      out.emplace_back(runText);
    }
    pango_font_description_free(face);
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  return out;
}

// Where a text's ink lies in the widget: the painter puts the layout's logical box on the frame.
Rect inkInWidget(const LaidOutNode& n) {
  const Rect ink = n.shaped->ink();
  const Point logical = n.shaped->logicalOrigin();
  const Rect frame = n.contentFrame();
  // Subtracting the logical origin moves the ink from the layout's coordinates to the frame's.
  // With a frame at x 16, a logical origin of 0 and ink starting at -1, the ink starts at 15 in
  // the widget.
  return {frame.x - logical.x + ink.x, frame.y - logical.y + ink.y, ink.width, ink.height};
}

class RecordTextInAnyScript : public ::testing::TestWithParam<TextCase> {};

TEST_P(RecordTextInAnyScript, HasNoMissingGlyphAndStaysInTheTile) {
  WidgetFixture f;
  const TextCase& c = GetParam();
  const auto layout = f.layout(c.kind, c.family, c.entry);
  const Rect tile = layout.geometry.tile();
  // Counts the texts that contain the record text. Without it, a widget that showed only its own
  // labels would pass.
  int shown = 0;
  forEachLaidOut(layout.root, [&](const LaidOutNode& n, int) {
    const auto* text = std::get_if<views::Text>(&n.node->primitive);
    if (!text || !n.shaped) return;
    PangoLayout* pango = n.shaped->layout();
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(pango), 0)
        << "glyphs missing in \"" << text->text << "\"";
    EXPECT_THAT(asciiRunsInTheEmojiFace(pango), ::testing::IsEmpty())
        << "in \"" << text->text << "\"";
    const Rect ink = inkInWidget(n);
    // The tolerance of 0.01 point absorbs rounding, so ink that just touches the edge is accepted.
    EXPECT_TRUE(tile.contains(ink, 0.01))
        << "\"" << text->text << "\" inks " << ink.x << "," << ink.y << " " << ink.width << "x"
        << ink.height << " outside the tile";
    // Fixed labels have been checked for glyphs and ink by now. They stop here because the script
    // says nothing about their direction.
    if (text->text.find(c.script.text) == std::string::npos) return;
    ++shown;
    // The index 0 asks for the direction at the first byte of the text.
    EXPECT_EQ(pango_layout_get_direction(pango, 0),
              c.script.rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR)
        << "\"" << text->text << "\"";
  });
  EXPECT_GT(shown, 0) << "the widget showed none of the record texts";
}

INSTANTIATE_TEST_SUITE_P(EveryWidgetFamilyAndScript, RecordTextInAnyScript,
                         ::testing::ValuesIn(everyWidgetFamilyAndScript()), [](const auto& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and wants each to be unique, as in
                           // AgentStatus_systemSmall_Hindi.
                           return param.param.name + "_" +
                                  std::string(catalogue::familyName(param.param.family)) + "_" +
                                  param.param.script.name;
                         });

}  // namespace
}  // namespace orvane::render
