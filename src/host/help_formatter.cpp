#include "host/help_formatter.hpp"

#include <algorithm>
#include <set>
#include <vector>

namespace orvane::host {
namespace {

std::size_t columns(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// A name and its description as CLI11 sets them side by side, the description wrapped to the
// columns right of the names and its further lines indented to them.
std::string nameAndDescription(const std::string& name, const std::string& description,
                               std::size_t nameColumns) {
  std::string out = "  " + name;
  if (!description.empty()) {
    const std::size_t taken = columns(out);
    if (taken >= nameColumns) {
      out += '\n' + std::string(nameColumns, ' ');
    } else {
      out += std::string(nameColumns - taken, ' ');
    }
    const std::string wrapped = wrapText(description, kHelpWidth - nameColumns);
    for (const char c : wrapped) {
      out += c;
      if (c == '\n') out += std::string(nameColumns, ' ');
    }
  }
  return out + '\n';
}

// Marks that stay with the word before them (a space before them is French typography), and
// those that stay with the word after them.
bool holdsToTheWordBefore(std::string_view word) {
  return word == ":" || word == ";" || word == "!" || word == "?" || word == "\u00bb";
}
bool holdsToTheWordAfter(std::string_view word) {
  return word == "\u00ab";
}

// One line of text broken at spaces, but never before or after a mark that holds to its word.
void wrapLine(std::string_view line, std::size_t width, std::string& out) {
  std::vector<std::string> units;
  std::set<std::size_t> breakAfter;  // the units a long unit was cut after
  bool glueNext = false;
  for (std::size_t at = 0; at <= line.size();) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view word = line.substr(at, end - at);
    if (!units.empty() && (glueNext || holdsToTheWordBefore(word))) {
      units.back() += ' ';
      units.back() += word;
    } else {
      units.emplace_back(word);
    }
    glueNext = holdsToTheWordAfter(word);
    at = end + 1;
  }
  // A unit wider than a line (a long path) is broken after a slash, where it has one.
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (columns(units[i]) <= width) continue;
    std::size_t cut = std::string::npos;
    for (std::size_t at = units[i].find('/'); at != std::string::npos;
         at = units[i].find('/', at + 1)) {
      if (columns(std::string_view(units[i]).substr(0, at + 1)) > width) break;
      cut = at + 1;
    }
    if (cut == std::string::npos) continue;
    std::string rest = units[i].substr(cut);
    units[i].resize(cut);
    units.insert(units.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
    breakAfter.insert(i);
  }
  std::size_t used = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::size_t wide = columns(units[i]);
    if (i > 0 && breakAfter.contains(i - 1)) {
      out += '\n';
      used = 0;
    } else if (i > 0 && used + 1 + wide > width) {
      out += '\n';
      used = 0;
    } else if (i > 0) {
      out += ' ';
      ++used;
    }
    out += units[i];
    used += wide;
  }
}

}  // namespace

std::string wrapText(std::string_view text, std::size_t width) {
  std::string out;
  for (std::size_t lineStart = 0;;) {
    const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    wrapLine(text.substr(lineStart, lineEnd - lineStart), width, out);
    if (lineEnd == text.size()) break;
    out += '\n';
    lineStart = lineEnd + 1;
  }
  return out;
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string description = CLI::Formatter::make_description(app);
  if (description.empty()) return description;
  // CLI11 ends it with a newline, which stays.
  return wrapText(std::string_view(description).substr(0, description.size() - 1), kHelpWidth) +
         '\n';
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
  return nameAndDescription(sub->get_display_name(true), sub->get_description(),
                            get_column_width());
}

std::string HelpFormatter::make_option(const CLI::Option* opt, bool is_positional) const {
  return nameAndDescription(make_option_name(opt, is_positional) + make_option_opts(opt),
                            make_option_desc(opt), get_column_width());
}

}  // namespace orvane::host
