#include "host/render_options.hpp"

#include <CLI/CLI.hpp>

namespace orvane::host {
namespace {

constexpr double kLeastScale = 0.25;
constexpr double kGreatestScale = 8;

void addScaleOption(CLI::App& command, RenderOptions& options) {
  command.add_option("--scale", options.scale, "Pixels per point in PNG files (default: 2)")
      ->check(CLI::Range(kLeastScale, kGreatestScale));
}

}  // namespace

void addEntryOption(CLI::App& command, std::string& entry) {
  command.add_option("--entry", entry, "Which entry to show (default: snapshot)")
      ->check(CLI::IsMember({"placeholder", "snapshot", "timeline"}));
}

void addRenderOptions(CLI::App& render, RenderOptions& options) {
  render
      .add_option("--format", options.format,
                  "png, svg or pdf (default: from the output file's extension, else png)")
      ->check(CLI::IsMember({"png", "svg", "pdf"}));
  addScaleOption(render, options);
  render.add_option("-o,--output", options.output, "The file to write")->required();
}

void addTapOptions(CLI::App& tap, RenderOptions& options) {
  tap.add_option("--at", options.at, "The point tapped: X,Y in points from the top-left corner")
      ->required();
}

void addGalleryOptions(CLI::App& gallery, RenderOptions& options) {
  gallery.add_option("--out", options.output, "The folder to write the pictures and index.html to")
      ->required();
  addScaleOption(gallery, options);
}

EntryKind entryKindNamed(const std::string& name) {
  if (name == "placeholder") return EntryKind::placeholder;
  if (name == "timeline") return EntryKind::timeline;
  return EntryKind::snapshot;
}

}  // namespace orvane::host
