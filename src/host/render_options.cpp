/*
 * Declares the drawing commands' options and later interprets the values they stored. The parser
 * checks scale, format and entry words as it reads them, so mistakes there end the parse. The
 * output name and the tapped point are kept as plain text and are interpreted only when
 * outputFormat or tapPoint is called, which throw a UsageError for text they cannot use.
 */
#include "host/render_options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "host/host_text.hpp"

namespace orvane::host {
namespace {

// Both ends are allowed. The same numbers are written out in the help text and the error message
// of addScaleOption, so a change here must be made there too.
constexpr double kLeastScale = 0.25;
constexpr double kGreatestScale = 8;

// The whole text must be one finite number: "40" gives 40, while "40pt" stops before the end and
// gives none. from_chars skips no leading space and takes no plus sign, so " 40" and "+40" give
// none as well. It also ignores the locale, so the decimal separator is a point everywhere.
std::optional<double> number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

void addScaleOption(CLI::App& command, RenderOptions& options) {
  const std::string range = tr("a number from 0.25 to 8");
  command.add_option("--scale", options.scale, tr("Pixels per point in PNG files (default: 2)"))
      ->type_name("S")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            double scale = 0;
            // The comparisons are negated so that a NaN, for which every comparison is false, is
            // refused along with values out of range.
            if (!CLI::detail::lexical_cast(text, scale) || !(scale >= kLeastScale) ||
                !(scale <= kGreatestScale)) {
              return tr("the scale must be a number from 0.25 to 8");
            }
            return {};
          },
          range));
}

// One of a few words: listed in the help as CLI11 lists a set, {a,b,c}, which shells' completions
// read, and told in the person's language when another is given.
CLI::Validator oneOf(std::vector<std::string> words) {
  // Two lists are built from the same words: png, svg and pdf give "png,svg,pdf" for the help and
  // "png, svg or pdf" for the message. The translated " or " goes before the last word only.
  std::string set, listed;
  for (std::size_t i = 0; i < words.size(); ++i) {
    set += (i == 0 ? "" : ",") + words[i];
    listed += (i == 0 ? "" : i + 1 == words.size() ? tr(" or ") : ", ") + words[i];
  }
  // The words and the message are captured by copy, because the check runs during parsing, after
  // this function has returned.
  return CLI::Validator(
      [words, listed](std::string& text) -> std::string {
        if (std::find(words.begin(), words.end(), text) != words.end()) return {};
        // TRANSLATORS: the word given, then the words allowed.
        return tr("'%@' is not %@", {text, listed});
      },
      "{" + set + "}");
}

}  // namespace

void addEntryOption(CLI::App& command, std::string& entry) {
  command.add_option("--entry", entry, tr("Which entry to show (default: snapshot)"))
      ->type_name("E")
      ->check(oneOf({"placeholder", "snapshot", "timeline"}));
}

void addRenderOptions(CLI::App& render, RenderOptions& options) {
  render
      .add_option("--format", options.format,
                  tr("png, svg or pdf (default: the output file's extension; png for a name "
                     "without one and for -o -)"))
      ->type_name("FORMAT")
      ->check(oneOf({"png", "svg", "pdf"}));
  addScaleOption(render, options);
  render.add_option("-o,--output", options.output, tr("The file to write; - for standard output"))
      ->required()
      ->type_name("FILE");
}

void addTapOptions(CLI::App& tap, RenderOptions& options) {
  tap.add_option("--at", options.at,
                 tr("The point tapped: X,Y in points from the widget's top-left corner, within "
                    "the widget"))
      ->required()
      ->type_name("X,Y");
}

void addGalleryOptions(CLI::App& gallery, RenderOptions& options) {
  gallery
      .add_option("--out", options.output, tr("The folder to write the pictures and index.html to"))
      ->required()
      ->type_name("DIR");
  addScaleOption(gallery, options);
}

// Falls back to the snapshot for any other name, which includes an entry string left empty because
// the option was not given.
EntryKind entryKindNamed(const std::string& name) {
  if (name == "placeholder") return EntryKind::placeholder;
  if (name == "timeline") return EntryKind::timeline;
  return EntryKind::snapshot;
}

bool writesToStandardOutput(const RenderOptions& options) {
  return options.output == "-";
}

// The order decides: an explicit format wins even over a contradicting extension, so --format svg
// with -o a.png gives svg. The dash is tested before the name is treated as a path.
std::string outputFormat(const RenderOptions& options) {
  if (options.format) return *options.format;
  if (writesToStandardOutput(options)) return "png";
  std::string extension = std::filesystem::path(options.output).extension().string();
  if (extension.empty()) return "png";
  extension.erase(0, 1);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char holds for non-ASCII bytes on many platforms.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "png" || extension == "svg" || extension == "pdf") return extension;
  throw UsageError(
      // TRANSLATORS: the file named, then its extension.
      tr("-o %@: .%@ is not a format render writes; name the file .png, .svg or "
         ".pdf, or give --format png|svg|pdf",
         {options.output, extension}));
}

TapPoint tapPoint(const RenderOptions& options) {
  const std::string& text = options.at;
  const auto comma = text.find(',');
  // The text is split at the first comma, so "40,60" gives 40 and 60, while "40,60,5" fails
  // because "60,5" is not one number.
  if (comma != std::string::npos) {
    const auto x = number(std::string_view(text).substr(0, comma));
    const auto y = number(std::string_view(text).substr(comma + 1));
    if (x && y) return {*x, *y};
  }
  throw UsageError(
      tr("--at '%@' is not a point; expected X,Y in points, for example 40,60", {text}));
}

}  // namespace orvane::host
