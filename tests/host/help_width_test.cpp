// Every help fits a terminal: no line of the program's or any command's --help is wider than 80
// columns, in English or in any shipped language; the long descriptions are wrapped at words, and
// the wrapping loses none of them.
#include <gtest/gtest.h>

#include "host/help_formatter.hpp"
#include "support/help_text.hpp"
#include "support/run_host.hpp"
#include "support/shipped_catalogues.hpp"

namespace orvane::host {
namespace {

using orvane::testing::runHostProgram;
using orvane::testing::unwrapped;

std::size_t columnsOf(std::string_view line) {
  std::size_t n = 0;
  for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

class HelpIn : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(HelpIn, NoLineIsWiderThanEightyColumns) {
  const auto& [language, command] = GetParam();
  std::vector<std::string> words;
  if (!command.empty()) words.push_back(command);
  words.push_back("--help");
  const auto help = runHostProgram(words, {"LANGUAGE=" + language});
  ASSERT_EQ(help.exitStatus, 0) << help.err;
  ASSERT_FALSE(help.out.empty());
  std::size_t start = 0;
  while (start < help.out.size()) {
    const std::size_t end = std::min(help.out.find('\n', start), help.out.size());
    const std::string_view line = std::string_view(help.out).substr(start, end - start);
    EXPECT_LE(columnsOf(line), kHelpWidth) << line;
    start = end + 1;
  }
}

std::vector<std::string> languagesAndEnglish() {
  std::vector<std::string> out{""};
  for (const std::string& l : orvane::testing::shippedLanguages()) out.push_back(l);
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, HelpIn,
    ::testing::Combine(::testing::ValuesIn(languagesAndEnglish()),
                       ::testing::Values("", "list", "placeholder", "snapshot", "timeline", "view",
                                         "render", "tap", "gallery", "serve", "desktop", "check")));

struct Wrapping {
  std::string text;
  std::size_t width;
  std::string lines;
};

class WrapText : public ::testing::TestWithParam<Wrapping> {};

TEST_P(WrapText, BreaksAtWordsWithinTheWidth) {
  const Wrapping& w = GetParam();
  const std::string wrapped = wrapText(w.text, w.width);
  EXPECT_EQ(wrapped, w.lines);
  EXPECT_EQ(unwrapped(wrapped), unwrapped(w.text)) << "nothing is lost";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapText,
    ::testing::Values(Wrapping{"short enough", 20, "short enough"},
                      Wrapping{"one two three four", 9, "one two\nthree\nfour"},
                      // Characters count, not bytes.
                      Wrapping{"über öfter ändern", 11, "über öfter\nändern"},
                      // The space before French punctuation, and inside guillemets, never breaks.
                      Wrapping{"par défaut : 2", 10, "par\ndéfaut : 2"},
                      Wrapping{"voir « list » ici", 12, "voir\n« list » ici"},
                      // A word wider than a line stands alone; a long path is broken after a slash.
                      Wrapping{"a unbreakable b", 5, "a\nunbreakable\nb"},
                      Wrapping{"(default: $HOME/.config/orvane-widgets/layout.json)", 30,
                               "(default:\n$HOME/.config/orvane-widgets/\nlayout.json)"},
                      // The text's own line breaks stay.
                      Wrapping{"first line\nsecond", 40, "first line\nsecond"}));

}  // namespace
}  // namespace orvane::host
