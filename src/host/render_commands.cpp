#include "host/render_commands.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "host/render_files.hpp"
#include "host/render_gallery.hpp"
#include "render/render.hpp"

namespace orvane::host {
namespace {

render::ImageFormat formatFor(const RenderOptions& options) {
  if (options.format) return *render::imageFormatNamed(*options.format);
  std::string extension = std::filesystem::path(options.output).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return render::imageFormatNamed(extension).value_or(render::ImageFormat::png);
}

std::optional<double> number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

render::Point pointNamed(const std::string& text) {
  const auto comma = text.find(',');
  if (comma != std::string::npos) {
    const auto x = number(std::string_view(text).substr(0, comma));
    const auto y = number(std::string_view(text).substr(comma + 1));
    if (x && y) return {*x, *y};
  }
  throw UsageError("--at '" + text + "' is not a point; expected X,Y in points, for example 40,60");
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
              const RenderOptions& options, std::ostream& err) {
  const render::Typesetter typesetter;
  const auto layout = layoutOf(widget, entry, family, env, typesetter);
  try {
    writeOutputFile(options.output,
                    render::encodeWidget(layout, formatFor(options), options.scale));
  } catch (const std::runtime_error& e) {
    err << "orvane-widgets: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

int runTap(const catalogue::OrvaneWidgetDefinition& widget, const catalogue::AnyEntry& entry,
           catalogue::WidgetFamily family, const catalogue::HostEnvironment& env,
           const RenderOptions& options, std::ostream& out) {
  const render::Point point = pointNamed(options.at);
  const render::Typesetter typesetter;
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
