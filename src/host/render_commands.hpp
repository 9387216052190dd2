#pragma once
// The commands that show widgets instead of describing them: `render` draws one widget to a
// PNG, SVG or PDF file, `tap` tells which URL a tap at a point opens, `gallery` draws every
// widget into a folder with a page to look at them and click them.
#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "catalogue/orvane_widgets.hpp"
#include "host/request.hpp"

namespace orvane::host {

struct RenderOptions {
  std::optional<std::string> format;  // none: from the output file's extension, else png
  double scale = 2;                   // pixels per point (PNG)
  std::string output;                 // render: the file; gallery: the folder
  std::string at;                     // tap: "X,Y" in points from the top-left corner
};

// `--entry placeholder|snapshot|timeline`, default snapshot.
void addEntryOption(CLI::App& command, std::string& entry);
void addRenderOptions(CLI::App& render, RenderOptions& options);
void addTapOptions(CLI::App& tap, RenderOptions& options);
void addGalleryOptions(CLI::App& gallery, RenderOptions& options);

// The entry kind an `--entry` value names (the option only lets the three names through).
EntryKind entryKindNamed(const std::string& name);

// Each returns the exit status: 0, or 1 when an output file cannot be written (one line on
// `err`). Mistakes in what was asked are thrown as UsageError.
int runRender(const catalogue::OrvaneWidgetDefinition& widget, const catalogue::AnyEntry& entry,
              catalogue::WidgetFamily family, const catalogue::HostEnvironment& env,
              const RenderOptions& options, std::ostream& err);
int runTap(const catalogue::OrvaneWidgetDefinition& widget, const catalogue::AnyEntry& entry,
           catalogue::WidgetFamily family, const catalogue::HostEnvironment& env,
           const RenderOptions& options, std::ostream& out);
int runGallery(EntryKind kind, const catalogue::HostEnvironment& env, const RenderOptions& options,
               std::ostream& err);

}  // namespace orvane::host
