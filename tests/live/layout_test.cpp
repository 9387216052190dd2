// The placements' rules: which layouts are valid, what an invalid one is told, the file's form,
// ids, and the layout of a host that has no file.
#include "live/layout.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvane::live {
namespace {

using catalogue::WidgetFamily;

// One text that parseLayout must accept, with the layout it must give. The whole Layout is
// compared, so a missing, extra or reordered placement fails the case as surely as a wrong field.
struct Valid {
  // Becomes the last part of the test's full name through the lambda at the end of the
  // instantiation, so it has to be unique within the suite and made of letters, digits and
  // underscores only.
  const char* name;
  std::string json;
  Layout expected;
  // GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter.
  // Without it a type that has no stream operator is printed as raw bytes.
  friend void PrintTo(const Valid& v, std::ostream* os) { *os << v.name; }
};

// Holds no state. It ties the parameter type to the suite name, so another TEST_P written against
// ValidLayout would run once for each case listed below.
class ValidLayout : public ::testing::TestWithParam<Valid> {};

TEST_P(ValidLayout, ParsesInOrder) {
  EXPECT_EQ(parseLayout(GetParam().json), GetParam().expected);
}

// The accepted side of each limit is here and the refused side is in InvalidLayout: -100000 and
// 100000 pass as coordinates while 100001 does not, and an output name of 256 bytes passes while
// 257 does not. A kind may stand twice as long as the families differ, since it is the pair that
// has to be unique. Unknown keys are skipped both beside "widgets" and inside a placement, even
// when their values are nested.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ValidLayout,
    ::testing::Values(
        Valid{"empty", R"({"widgets": []})", {}},
        Valid{"display_order_kept",
              R"({"widgets": [{"kind": "CustomizableWidget", "family": "systemLarge"},
                              {"kind": "AgentStatusWidget", "family": "systemSmall"}]})",
              {{{"CustomizableWidget", WidgetFamily::systemLarge},
                {"AgentStatusWidget", WidgetFamily::systemSmall}}}},
        Valid{"same_kind_two_families",
              R"({"widgets": [{"kind": "NewsDigestWidget", "family": "systemMedium"},
                              {"kind": "NewsDigestWidget", "family": "systemLarge"}]})",
              {{{"NewsDigestWidget", WidgetFamily::systemMedium},
                {"NewsDigestWidget", WidgetFamily::systemLarge}}}},
        Valid{"other_keys_ignored",
              R"({"version": 3, "widgets": [{"kind": "ToDoFocusWidget", "family":
                 "systemMedium", "note": [1, {"y": null}]}], "theme": "dark"})",
              {{{"ToDoFocusWidget", WidgetFamily::systemMedium}}}},
        Valid{"position_and_output",
              R"({"widgets": [{"kind": "ToDoFocusWidget", "family": "systemSmall",
                              "x": -100000, "y": 100000, "output": "HDMI-A-1"},
                              {"kind": "AgentStatusWidget", "family": "systemSmall", "x": 0,
                              "y": 12},
                              {"kind": "NewsDigestWidget", "family": "systemLarge",
                              "output": ""}]})",
              {{{"ToDoFocusWidget", WidgetFamily::systemSmall, -100000, 100000, "HDMI-A-1"},
                {"AgentStatusWidget", WidgetFamily::systemSmall, 0, 12, {}},
                {"NewsDigestWidget", WidgetFamily::systemLarge, {}, {}, ""}}}},
        Valid{"output_name_of_256_bytes",
              R"({"widgets": [{"kind": "ToDoFocusWidget", "family": "systemSmall",
                              "output": ")" +
                  std::string(256, 'o') + R"("}]})",
              {{{"ToDoFocusWidget", WidgetFamily::systemSmall, {}, {}, std::string(256, 'o')}}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// One text that parseLayout must refuse. The check is a substring search, so `mentions` holds only
// the part of the message that matters and the wording around it may change freely.
struct Invalid {
  const char* name;
  std::string json;
  std::string mentions;  // the message names the problem
  friend void PrintTo(const Invalid& v, std::ostream* os) { *os << v.name; }
};

class InvalidLayout : public ::testing::TestWithParam<Invalid> {};

TEST_P(InvalidLayout, IsRefusedNamingTheProblem) {
  // A plain EXPECT_THROW would check the type but not the text, hence the explicit try. An
  // exception of another type passes this handler by and is reported by GoogleTest as a failure.
  try {
    parseLayout(GetParam().json);
    // Reached only when parseLayout returned normally. FAIL records a fatal failure and returns
    // from the test body.
    FAIL() << "accepted " << GetParam().json;
  } catch (const LayoutError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
  }
}

// Placements are counted from 1 in messages, and a duplicate is reported at its later place: the
// pair at 1 and 3 gives "placement 3". The brackets in deep_nesting are balanced, so it is the
// depth of 100000 that has to be refused, with an error and not an exhausted stack. The value in
// x_huge is 2^64 - 1, which would turn into -1, a coordinate within the limits, if it were
// converted to a signed 64-bit integer before the range check.
INSTANTIATE_TEST_SUITE_P(
    Layouts, InvalidLayout,
    ::testing::Values(
        Invalid{"empty_text", "", "not JSON"}, Invalid{"not_json", "{widgets: []}", "not JSON"},
        Invalid{"trailing_text", R"({"widgets": []} x)", "not JSON"},
        Invalid{"deep_nesting", std::string(100000, '[') + std::string(100000, ']'), "not JSON"},
        Invalid{"array_at_top", "[]", "not a JSON object"},
        Invalid{"no_widgets", R"({"placements": []})", "\"widgets\""},
        Invalid{"widgets_not_array", R"({"widgets": {}})", "\"widgets\""},
        Invalid{"placement_not_object", R"({"widgets": ["AgentStatusWidget-systemSmall"]})",
                "placement 1 is not a JSON object"},
        Invalid{"kind_missing", R"({"widgets": [{"family": "systemSmall"}]})", "\"kind\""},
        Invalid{"family_not_text", R"({"widgets": [{"kind": "AgentStatusWidget", "family": 1}]})",
                "\"family\""},
        Invalid{"unknown_kind",
                R"({"widgets": [{"kind": "WeatherWidget", "family": "systemSmall"}]})",
                "\"WeatherWidget\""},
        Invalid{"kind_in_other_case",
                R"({"widgets": [{"kind": "agentstatuswidget", "family": "systemSmall"}]})",
                "\"agentstatuswidget\""},
        Invalid{"unknown_family",
                R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemHuge"}]})",
                "\"systemHuge\""},
        Invalid{"unsupported_family",
                R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall"},
                                {"kind": "FeedHighlightsWidget", "family": "systemSmall"}]})",
                "placement 2: FeedHighlightsWidget does not come in the family systemSmall"},
        Invalid{"placed_twice",
                R"({"widgets": [{"kind": "PipelineTriggerWidget", "family": "systemMedium"},
                                {"kind": "AgentStatusWidget", "family": "systemSmall"},
                                {"kind": "PipelineTriggerWidget", "family": "systemMedium"}]})",
                "placement 3: PipelineTriggerWidget-systemMedium is placed twice"},
        Invalid{"x_beyond_limit",
                R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                 "x": 100001, "y": 0}]})",
                "\"x\" is not an integer from -100000 to 100000"},
        Invalid{"y_beyond_limit",
                R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                 "x": 0, "y": -100001}]})",
                "\"y\" is not an integer"},
        Invalid{"x_huge", R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                 "x": 18446744073709551615, "y": 0}]})",
                "\"x\" is not an integer"},
        Invalid{"x_fraction", R"({"widgets": [{"kind": "AgentStatusWidget",
                                 "family": "systemSmall", "x": 1.5, "y": 0}]})",
                "\"x\" is not an integer"},
        Invalid{"y_text", R"({"widgets": [{"kind": "AgentStatusWidget",
                                 "family": "systemSmall", "x": 1, "y": "2"}]})",
                "\"y\" is not an integer"},
        Invalid{"x_without_y", R"({"widgets": [{"kind": "AgentStatusWidget",
                                 "family": "systemSmall", "x": 1}]})",
                "placement 1: a position needs both \"x\" and \"y\""},
        Invalid{"output_not_text", R"({"widgets": [{"kind": "AgentStatusWidget",
                                 "family": "systemSmall", "output": 1}]})",
                "\"output\" is not a string"},
        Invalid{"output_name_too_long",
                R"({"widgets": [{"kind": "AgentStatusWidget", "family": "systemSmall",
                                 "output": ")" +
                    std::string(257, 'o') + R"("}]})",
                "\"output\" name is longer than 256 bytes"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// FeedHighlightsWidget stands here in systemMedium because it does not come in systemSmall, as the
// unsupported_family case above shows. Reordering the bundle or a widget's families changes the
// expected list.
TEST(Layout, WithoutAFileEveryWidgetStandsOnceInItsFirstFamilyInBundleOrder) {
  const std::vector<std::string> expected{
      "AgentStatusWidget-systemSmall", "FeedHighlightsWidget-systemMedium",
      "NewsDigestWidget-systemMedium", "PipelineTriggerWidget-systemSmall",
      "ToDoFocusWidget-systemSmall",   "CustomizableWidget-systemSmall"};
  std::vector<std::string> ids;
  // An id is the kind, a hyphen and the family name, the same form that placementOfId takes apart.
  for (const Placement& p : defaultLayout().widgets) ids.push_back(p.id());
  EXPECT_EQ(ids, expected);
}

TEST(Layout, TheFileFormReadsBackAsTheSameLayout) {
  const Layout layout = defaultLayout();
  const std::string json = layoutJson(layout);
  // A default layout that broke one of the parser's own rules, such as a pair placed twice, would
  // throw here.
  EXPECT_EQ(parseLayout(json), layout);
  // The exact text is pinned as well, because a round trip alone would still pass if writer and
  // parser agreed on a wrong key. A placement without position or output is written with neither
  // "x", "y" nor "output", not with nulls.
  EXPECT_EQ(layoutJson(Layout{{{"ToDoFocusWidget", WidgetFamily::systemSmall}}}),
            R"({"widgets":[{"kind":"ToDoFocusWidget","family":"systemSmall"}]})");
  // The first placement has both a position and an output, the second an output alone, so the
  // optional parts are seen to be written independently. The quote inside the second name forces
  // the writer to escape it.
  const Layout placed{{{"ToDoFocusWidget", WidgetFamily::systemSmall, -3, 40, "DP-2"},
                       {"AgentStatusWidget", WidgetFamily::systemSmall, {}, {}, "e\"1"}}};
  // The adjacent raw literals join into one string. Inside them the backslash before the quote is
  // a real character, so the expected text contains the JSON escape itself.
  EXPECT_EQ(layoutJson(placed),
            R"({"widgets":[{"kind":"ToDoFocusWidget","family":"systemSmall","x":-3,"y":40,)"
            R"("output":"DP-2"},{"kind":"AgentStatusWidget","family":"systemSmall",)"
            R"("output":"e\"1"}]})");
  EXPECT_EQ(parseLayout(layoutJson(placed)), placed);
}

TEST(Layout, IdsNameOnlyTheBundlesPairs) {
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // comma inside them would split the macro's arguments.
  EXPECT_EQ(placementOfId("FeedHighlightsWidget-systemLarge"),
            (Placement{"FeedHighlightsWidget", WidgetFamily::systemLarge}));
  // The first id joins a real kind and a real family that do not go together, so checking the two
  // halves separately would not be enough. The others lack the hyphen or one half, carry text
  // before or after a good id, or differ in case: the match has to be exact over the whole string.
  for (const char* id : {"FeedHighlightsWidget-systemSmall", "FeedHighlightsWidget", "",
                         "-systemSmall", "AgentStatusWidget-", "AgentStatusWidget-systemSmall-x",
                         "agentStatusWidget-systemSmall", "../AgentStatusWidget-systemSmall"}) {
    // EXPECT lets the loop go on after a failure, and the streamed id tells which one was wrongly
    // accepted.
    EXPECT_EQ(placementOfId(id), std::nullopt) << id;
  }
}

}  // namespace
}  // namespace orvane::live
