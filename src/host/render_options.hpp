#pragma once
// The options of the commands that show widgets instead of describing them (`render`, `tap`,
// `gallery`). They are read by every build of the host; the commands themselves run where the
// drawing is linked in (drawing.hpp).
#include <optional>
#include <string>

#include "host/request.hpp"

// Only the command line's own files need the parser's (large) header.
namespace CLI {
class App;
}  // namespace CLI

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

// The picture format `render` writes: `--format`, else the output file's extension in any letter
// case, else (no extension, or `-o -` for standard output) png. Any other extension is a usage
// error: a file named .jpg must not be given PNG bytes.
std::string outputFormat(const RenderOptions& options);

// Whether `-o` names standard output.
bool writesToStandardOutput(const RenderOptions& options);

// The point `--at` names, X,Y in points; a usage error when it is not two numbers.
struct TapPoint {
  double x = 0, y = 0;
};
TapPoint tapPoint(const RenderOptions& options);

}  // namespace orvane::host
