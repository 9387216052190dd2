/*
 * Turns a widget and one of its entries into a picture, a tapped URL or a gallery folder, and
 * returns the exit status. Rendering and tapping go through the same layout step, so a tap is
 * resolved against the geometry that a picture of the same entry, family and environment would
 * have. A failure to write becomes one line on the error stream and status 1, while a point
 * outside the widget leaves as an exception for the caller to report.
 */
#include "host/render_commands.hpp"

#include <cstdio>
#include <string>

#include "host/host_text.hpp"
#include "host/render_files.hpp"
#include "host/render_gallery.hpp"
#include "render/render.hpp"

namespace orvane::host {
namespace {

// A length in points as people write it: 170, or 43.5.
std::string points(double v) {
  char buffer[32];
  // "%g" drops trailing zeros and keeps at most six significant digits, so 170.0 prints as 170;
  // even the longest such text fits in 32 bytes.
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

render::WidgetLayout layoutOf(const catalogue::OrvaneWidgetDefinition& widget,
                              const catalogue::AnyEntry& entry, catalogue::WidgetFamily family,
                              const catalogue::HostEnvironment& env,
                              const render::Typesetter& typesetter) {
  return render::layoutWidget(widget.content(entry, family, env), family, typesetter);
}

}  // namespace

int runRender(const catalogue::OrvaneWidgetDefinition& widget, const catalogue::AnyEntry& entry,
              catalogue::WidgetFamily family, const catalogue::HostEnvironment& env,
              const RenderOptions& options, std::ostream& out, std::ostream& err) {
  const render::Typesetter typesetter;
  const auto layout = layoutOf(widget, entry, family, env, typesetter);
  try {
    // The dereference relies on outputFormat giving a name that imageFormatNamed knows; the check
    // on --format and the extension test both limit it to png, svg or pdf.
    const std::string bytes = render::encodeWidget(
        layout, *render::imageFormatNamed(outputFormat(options)), options.scale);
    if (writesToStandardOutput(options)) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.flush();
    } else {
      writeOutputFile(options.output, bytes);
    }
  } catch (const std::runtime_error& e) {
    err << "orvane-widgets: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

// tapPoint has already refused text that is not two finite numbers, so just the position is judged
// here.
TapPoint requireTapPoint(catalogue::WidgetFamily family, const RenderOptions& options) {
  const TapPoint at = tapPoint(options);
  const render::WidgetGeometry geometry = render::widgetGeometry(family);
  if (!geometry.tile().contains(render::Point{at.x, at.y})) {
    throw UsageError(
        // TRANSLATORS: the point, the widget family, then the widget's width and height.
        tr("--at %@ lies outside the %@ widget, which is %@ by %@ points (X from 0 "
           "to the width, Y from 0 to the height)",
           {options.at, std::string(catalogue::familyName(family)), points(geometry.size.width),
            points(geometry.size.height)}));
  }
  return at;
}

int runTap(const catalogue::OrvaneWidgetDefinition& widget, const catalogue::AnyEntry& entry,
           catalogue::WidgetFamily family, const catalogue::HostEnvironment& env,
           const RenderOptions& options, std::ostream& out) {
  const TapPoint at = requireTapPoint(family, options);
  const render::Point point{at.x, at.y};
  const render::Typesetter typesetter;
  // A point with no link under it prints nothing and still gives status 0, so empty output is the
  // sign of that case.
  if (auto url = render::urlAt(layoutOf(widget, entry, family, env, typesetter), point)) {
    out << *url << '\n';
  }
  return 0;
}

int runGallery(EntryKind kind, const catalogue::HostEnvironment& env, const RenderOptions& options,
               std::ostream& err) {
  try {
    writeGallery(kind, env, options.output, options.scale);
  } catch (const std::runtime_error& e) {
    err << "orvane-widgets: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace orvane::host
