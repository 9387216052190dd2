#pragma once
// The help's layout: CLI11's, with every description wrapped at word boundaries so that no line
// of any command's help is wider than a terminal's 80 columns, in any language.
#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::host {

inline constexpr std::size_t kHelpWidth = 80;

// The text broken at spaces into lines of at most `width` columns (a character each), the lines
// joined by newlines; a word longer than a line stands alone. Newlines in the text are kept.
std::string wrapText(std::string_view text, std::size_t width);

class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_description(const CLI::App* app) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_option(const CLI::Option* opt, bool is_positional) const override;
};

}  // namespace orvane::host
