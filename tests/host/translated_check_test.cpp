// What `check` tells people, and the notes on standard error, in the person's language: the
// report's labels and verdicts, the decoder's reasons, the count; the JSON report stays the same.
#include <gtest/gtest.h>

#include "support/run_host.hpp"
#include "support/skipping_store.hpp"
#include "support/shipped_catalogues.hpp"
#include "support/shipped_translations.hpp"
#include "support/temp_store.hpp"
#include "views/localization.hpp"

namespace orvane::host {
namespace {

using orvane::testing::filled;
using orvane::testing::hostArguments;
using orvane::testing::runHostProgram;
using orvane::testing::TempStore;

// Each test runs the host program with LANGUAGE set to the suite's parameter and compares the
// output with text built here from the same language's catalogue, so no translated wording is
// written into the tests. The fixture fills a store with good and bad files first; the
// missing-container test makes a second store and leaves it bare. The report is searched for
// fragments, while the JSON report and the missing-container note are compared whole. The clock is
// fixed in each run, so the results do not depend on the day.
constexpr const char* kNow = "2026-03-01T08:15:00Z";

// A store with a used feed file, a skipped one, a skipped to-do project and a skipped list of
// pipelines.
class CheckIn : public ::testing::TestWithParam<std::string> {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts from a freshly written
  // store.
  CheckIn() { orvane::testing::writeSkippingStore(store_); }

  TempStore store_;
};

TEST_P(CheckIn, TheReportIsInTheLanguage) {
  const auto t = orvane::testing::shippedTranslations(GetParam());
  const auto result = runHostProgram(hostArguments(store_, kNow, {"--verbose", "check"}),
                                     {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(result.exitStatus, 1) << "three are skipped";
  // In English this reads "isFavorite: expected boolean, found string": the field's path and the
  // type names stay as they are, and just the sentence around them is translated.
  const std::string feed =
      "isFavorite: " + filled(t, "expected %@, found %@", {"boolean", "string"});
  const std::string todo =
      "items[0].status: " +
      filled(t, "%@ is not one of %@", {"\"Done\"", R"("Active", "Completed", "Cancelled")"});
  // The 1 follows the translated phrase instead of being an argument of it, so it comes last
  // whatever the language's word order.
  const std::string pipes =
      "[0]: " + filled(t, "expected %@, found %@", {"object", "number"}) + " 1";
  const std::string count =
      views::interpolate(t.format("%lld skipped", 3), {static_cast<int64_t>(3)});
  // Labels with a value after them end in a space, the suite's label ends its line. For good.json,
  // nine characters long, 26 - 2 - 9 gives 15 spaces, and one more stands before the verdict.
  for (const std::string& said :
       {std::string(t.format("app group")) + " ", std::string(t.format("store root")) + " ",
        std::string(t.format("standard preferences")) + " ",
        std::string(t.format("preferences (the suite)")) + "\n",
        "good.json" + std::string(26 - 2 - 9, ' ') + " " + std::string(t.format("used")) + "\n",
        filled(t, "skipped: %@", {feed}) + "\n", filled(t, "skipped: %@", {todo}) + "\n",
        filled(t, "skipped: %@", {pipes}) + "\n", "\n" + count + "\n"}) {
    EXPECT_NE(result.out.find(said), std::string::npos) << said << "\n" << result.out;
  }
  // Finding the translation is not enough, since an English label could still be printed elsewhere
  // in the report.
  for (const char* english : {"app group", "store root", "skipped:", " used", "found"}) {
    EXPECT_EQ(result.out.find(english), std::string::npos) << english << "\n" << result.out;
  }
  // The notes say the same reasons.
  EXPECT_NE(result.err.find(
                "orvane-widgets: " + filled(t, "skipped %@: %@", {"AIFeed/bad.json", feed}) + "\n"),
            std::string::npos)
      << result.err;
  // Two formats are nested: the inner one names the preferences key, and its result fills the
  // place where the file's path stands in the note above.
  EXPECT_NE(
      result.err.find(filled(t, "skipped %@: %@",
                             {filled(t, "preferences key %@", {"favoritePipelines"}), pipes})),
      std::string::npos)
      << result.err;
}

TEST_P(CheckIn, TheLabelsStayInOneColumn) {
  const auto result =
      runHostProgram(hostArguments(store_, kNow, {"check"}), {"LANGUAGE=" + GetParam()});
  // The store's places: the app group, then four paths, each after its label padded to the
  // same column, counted in characters whatever letters the language's labels have.
  std::size_t at = 0;
  // The first line is searched for the group's id, the other four for the first slash, which
  // starts an absolute path. A translated label with a slash in it would therefore be measured too
  // short.
  for (int i = 0; i < 5; ++i) {
    const std::size_t end = result.out.find('\n', at);
    ASSERT_NE(end, std::string::npos) << result.out;
    const std::string line = result.out.substr(at, end - at);
    const std::size_t value = line.find(i == 0 ? store_.group().id : std::string("/"));
    ASSERT_NE(value, std::string::npos) << line;
    std::size_t columns = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are left out, so "ü", two bytes long,
    // counts as one column.
    for (const char c : line.substr(0, value)) {
      columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    EXPECT_EQ(columns, 27u) << line;
    at = end + 1;
  }
}

TEST_P(CheckIn, TheJsonReportIsTheSame) {
  const auto english = runHostProgram(hostArguments(store_, kNow, {"check", "--json"}));
  const auto translated =
      runHostProgram(hostArguments(store_, kNow, {"check", "--json"}), {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(translated.exitStatus, english.exitStatus);
  EXPECT_EQ(translated.out, english.out);
  // Shows that the compared reports do contain a decoder's reason, the part most likely to be
  // translated by mistake.
  EXPECT_NE(english.out.find("expected boolean, found string"), std::string::npos);
}

TEST_P(CheckIn, TheMissingContainerNoteIsInTheLanguage) {
  const auto t = orvane::testing::shippedTranslations(GetParam());
  TempStore empty;
  const auto result = runHostProgram(
      hostArguments(empty, kNow, {"view", "ToDoFocusWidget", "--family", "systemSmall"}),
      {"LANGUAGE=" + GetParam()});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  // The last clause is a catalogue text of its own, with its own leading semicolon, and fills the
  // placeholder directly after "records".
  const std::string note = filled(
      t,
      "no container for app group %@: %@ is not a folder, so the widgets show no "
      "records%@ (see %@ check)",
      {empty.group().id, empty.container().string(),
       std::string(t.format("; the store root holds no container at all")), "orvane-widgets"});
  EXPECT_EQ(result.err, "orvane-widgets: " + note + "\n");
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, CheckIn,
                         ::testing::ValuesIn(orvane::testing::shippedLanguages()));

}  // namespace
}  // namespace orvane::host
