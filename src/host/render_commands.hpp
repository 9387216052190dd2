#pragma once
// The commands that show widgets instead of describing them: `render` draws one widget to a
// PNG, SVG or PDF file, `tap` tells which URL a tap at a point opens, `gallery` draws every
// widget into a folder with a page to look at them and click them.
#include <optional>
#include <ostream>
#include <string>

#include "catalogue/orvane_widgets.hpp"
#include "host/render_options.hpp"
#include "host/request.hpp"

namespace orvane::host {

// Each returns the exit status: 0, or 1 when an output file cannot be written (one line on
// `err`). Mistakes in what was asked are thrown as UsageError: an output name of another format,
// a point outside the widget. `render -o -` writes the picture to `out`.
int runRender(const catalogue::OrvaneWidgetDefinition& widget, const catalogue::AnyEntry& entry,
              catalogue::WidgetFamily family, const catalogue::HostEnvironment& env,
              const RenderOptions& options, std::ostream& out, std::ostream& err);
// The point of `--at`, when it lies on the widget of `family`; else a usage error.
TapPoint requireTapPoint(catalogue::WidgetFamily family, const RenderOptions& options);
int runTap(const catalogue::OrvaneWidgetDefinition& widget, const catalogue::AnyEntry& entry,
           catalogue::WidgetFamily family, const catalogue::HostEnvironment& env,
           const RenderOptions& options, std::ostream& out);
int runGallery(EntryKind kind, const catalogue::HostEnvironment& env, const RenderOptions& options,
               std::ostream& err);

}  // namespace orvane::host
