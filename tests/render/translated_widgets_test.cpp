// Every widget in every family, drawn in each shipped language (and untranslated), in the states
// that show its fixed phrases: no text runs outside the tile's content area, no translated text
// or header title is cut, and the picture draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "customizable/color_scheme.hpp"
#include "customizable/widget_entry.hpp"
#include "support/shipped_catalogues.hpp"
#include "views/localization.hpp"
#include "widget_fixture.hpp"

namespace orvane::render {
namespace {

using namespace testing;
using catalogue::AnyEntry;
using F = WidgetFamily;

// Slack, in layout units, for both comparisons below: a text's frame against the content area and
// its shaped width against its own frame. A text 0.4 past the edge passes, one 0.6 past it fails.
constexpr double kTolerance = 0.5;

// One row of the test's table: the entry is laid out once per family listed, and `state` serves
// only to name the case in a failure's trace.
struct Shown {
  std::string kind;
  std::vector<F> families;
  std::string state;
  AnyEntry entry;
};

// A design of one section with its data, as the customizable widget shows it.
AnyEntry designOf(std::string type, customizable::CustomizableWidgetSectionData data) {
  customizable::CustomizableWidgetConfig config;
  config.id = "design";
  // "source" must match the key that the snapshot below files the data under, and "design" is
  // likewise the id of both config and snapshot.
  config.sections.push_back({"s1", std::move(type), "source", "Label", std::nullopt});
  config.colorScheme = customizable::defaultColorScheme();
  config.refreshCadence = 3600;
  customizable::CustomizableWidgetSnapshot snapshot{"design", {{"source", std::move(data)}}, kNow};
  return customizable::CustomizableWidgetEntry{kNow, std::move(config), std::move(snapshot)};
}

// A new fixed phrase in a view needs a state here that draws it, because the test ends by
// requiring every phrase of the views to have been drawn at least once.
std::vector<Shown> everyState() {
  customizable::CustomizableWidgetSectionData progress, quote, countdown;
  progress.progressValue = 0.42;
  progress.progressLabel = "Weekly goal";
  quote.quoteText = "Simplicity is the soul of efficiency.";
  quote.quoteAttribution = "Austin Freeman";
  countdown.countdownLabel = "Launch";
  auto item = feedItem(1, "Pipeline Completed", 120);
  item.productType = "newsDigest";
  const std::vector<F> smallMedium{F::systemSmall, F::systemMedium};
  const std::vector<F> mediumLarge{F::systemMedium, F::systemLarge};
  const std::vector<F> all{F::systemSmall, F::systemMedium, F::systemLarge};
  return {
      {"AgentStatusWidget", smallMedium, "none running", agents(0, std::nullopt)},
      {"AgentStatusWidget", smallMedium, "one running", agents(1, "Research Agent")},
      {"AgentStatusWidget", smallMedium, "many running", agents(128, "Research Agent")},
      {"FeedHighlightsWidget", mediumLarge, "empty", feed({})},
      {"FeedHighlightsWidget", mediumLarge, "items", feed({item, item, item, item})},
      {"NewsDigestWidget", mediumLarge, "empty", digest(std::nullopt)},
      {"NewsDigestWidget", mediumLarge, "one source",
       digest("Morning briefing", "Three things happened", 1, {"One", "Two"})},
      {"NewsDigestWidget", mediumLarge, "many sources",
       digest("Morning briefing", "Three things happened", 1024, {"A", "B", "C", "D", "E"})},
      {"PipelineTriggerWidget", smallMedium, "empty", pipelines({})},
      {"PipelineTriggerWidget", smallMedium, "favourites", pipelines({"Daily Summarizer", "B"})},
      {"ToDoFocusWidget", smallMedium, "empty", tasks({})},
      {"ToDoFocusWidget", smallMedium, "tasks", tasks({"Renew passport", "Call the bank"})},
      {"CustomizableWidget", all, "no design",
       customizable::CustomizableWidgetEntry{kNow, std::nullopt, std::nullopt}},
      {"CustomizableWidget", all, "progress", designOf("progress", progress)},
      {"CustomizableWidget", all, "quote", designOf("quote", quote)},
      {"CustomizableWidget", all, "countdown", designOf("countdown", countdown)},
  };
}

// The texts of po/orvane-widgets.pot that occur in a source file under one of `folders`.
std::set<std::string> templateTextsFrom(const std::vector<std::string>& folders) {
  std::ifstream in(std::filesystem::path(ORVANE_SOURCE_DIR) / "po" / "orvane-widgets.pot");
  EXPECT_TRUE(in.good());
  // Takes what lies between the first quote and the line's last character, which is assumed to be
  // the closing quote. A line without a quote gives an empty string.
  const auto unquote = [](std::string_view line) {
    std::string out;
    const auto open = line.find('"');
    if (open == std::string_view::npos) return out;
    for (std::size_t i = open + 1; i + 1 < line.size(); ++i) {
      // The bound keeps an escape from consuming the closing quote. \n and \t become the control
      // characters, and any other escaped character stands for itself, so \" gives a plain quote.
      if (line[i] == '\\' && i + 2 < line.size()) {
        const char c = line[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        out += line[i];
      }
    }
    return out;
  };
  std::set<std::string> out;
  bool fromFolders = false;
  std::optional<std::string> msgid;
  bool inMsgid = false;  // the lines that continue a string continue the msgid's
  // Closes one entry: its msgid is kept only if a reference matched a folder. The empty msgid,
  // which heads a template, is dropped. Both variables are reset so that the next entry starts
  // clean.
  const auto finish = [&] {
    if (msgid && fromFolders && !msgid->empty()) out.insert(*msgid);
    msgid.reset();
    fromFolders = false;
  };
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#:")) {
      // References come before their msgid, so a msgid still held here belongs to the previous
      // entry. Without one, this is a further reference line of the same entry, and the matches
      // found so far must survive.
      if (msgid) finish();
      std::istringstream places(line.substr(2));
      for (std::string place; places >> place;) {
        for (const std::string& folder : folders) fromFolders |= place.starts_with(folder);
      }
    } else if (line.starts_with("msgid ")) {
      // The trailing space in the prefix keeps "msgid_plural" out; such a line falls through and
      // ends the msgid instead.
      msgid = unquote(line);
      inMsgid = true;
      // Skips the reset at the foot of the loop, so that quoted lines that follow are appended to
      // this msgid.
      continue;
    } else if (line.starts_with("\"") && inMsgid) {
      *msgid += unquote(line);
      continue;
    } else if (line.empty()) {
      finish();
    }
    // Any other line, such as msgstr, ends the msgid, so its own continuation lines are not added
    // to the key.
    inMsgid = false;
  }
  // The last entry may have no blank line after it. If it had one, nothing is held and this adds
  // nothing.
  finish();
  return out;
}

// Matched against the text a node holds, not its translation key, so a title marked verbatim is
// still held to the rules on cutting and wrapping.
const std::vector<std::string> kHeaderTitles = {"Agents", "AI Feed", "News Digest", "Pipelines",
                                                "Focus"};

// The installed translations outlive the fixture object, so the destructor puts back an empty set.
// The untranslated case relies on this, since its constructor installs nothing.
class InLanguage : public ::testing::TestWithParam<std::string> {
 protected:
  InLanguage() {
    if (GetParam().empty()) return;
    views::Translations t;
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions cannot be used in a
    // constructor.
    EXPECT_TRUE(t.addMessageCatalogue(orvane::testing::shippedCatalogue(GetParam())));
    views::installTranslations(std::move(t));
  }
  ~InLanguage() override { views::installTranslations(views::Translations{}); }
};

TEST_P(InLanguage, EveryWidgetKeepsItsTextsWholeAndInsideTheTile) {
  WidgetFixture f;
  // Gathered over all states and families, as a phrase need appear in only one of them.
  std::set<std::string> drawnKeys;
  for (const Shown& s : everyState()) {
    for (const F family : s.families) {
      SCOPED_TRACE(s.kind + " " + std::string(catalogue::familyName(family)) + " " + s.state);
      const auto layout = f.layout(s.kind, family, s.entry);
      const Rect content = layout.geometry.content();
      forEachLaidOut(layout.root, [&](const LaidOutNode& n, int) {
        const auto* text = std::get_if<views::Text>(&n.node->primitive);
        if (!text) return;
        EXPECT_TRUE(content.contains(n.frame(), kTolerance))
            << "\"" << text->text << "\" at " << n.frame().x << "," << n.frame().y << " "
            << n.frame().width << "x" << n.frame().height;
        const bool header = std::find(kHeaderTitles.begin(), kHeaderTitles.end(), text->text) !=
                            kHeaderTitles.end();
        // Verbatim text that is no header title may be shortened, so it is checked for position
        // only.
        if (text->verbatim && !header) return;
        if (!text->verbatim) drawnKeys.insert(text->key);
        // A failure here leaves only the lambda: this node's remaining checks, which dereference
        // `shaped`, are skipped, and the walk goes on to the next node.
        ASSERT_TRUE(n.shaped) << text->text;
        EXPECT_FALSE(n.shaped->isEllipsized()) << "\"" << text->text << "\" is cut";
        // Catches a text that is not ellipsized yet is wider than the room its node was given.
        EXPECT_LE(n.shaped->size().width, n.contentFrame().width + kTolerance) << text->text;
        if (header) {
          EXPECT_EQ(n.shaped->lineCount(), 1) << "\"" << text->text << "\" wraps";
        }
      });
      // The eight bytes compared are the PNG signature, so this shows that encoding produced a
      // PNG, not what the picture looks like.
      const std::string png = encodeWidget(layout, ImageFormat::png, 1);
      EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
  }
  // The states above show every fixed phrase of the widgets' views: each text the translation
  // template finds in the views' sources (the catalogues also hold the page's and the host's
  // texts, and the gallery's display names and descriptions, which no view shows).
  const std::set<std::string> viewTexts = templateTextsFrom({"src/views/", "src/customizable/"});
  // Without this, a template that yields no texts would let the loop below pass having checked
  // nothing.
  EXPECT_FALSE(viewTexts.empty());
  for (const std::string& key : viewTexts) {
    EXPECT_TRUE(drawnKeys.count(key)) << "\"" << key << "\" is drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLanguages, InLanguage,
    [] {
      std::vector<std::string> languages = orvane::testing::shippedLanguages();
      // The empty string selects the fixture's early return. GoogleTest does not accept an empty
      // test name, so the name generator below turns it into "untranslated".
      languages.insert(languages.begin(), "");  // untranslated
      return ::testing::ValuesIn(languages);
    }(),
    [](const auto& p) { return p.param.empty() ? std::string("untranslated") : p.param; });

}  // namespace
}  // namespace orvane::render
