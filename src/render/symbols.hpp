#pragma once
// System symbol names, as the views use them, drawn with glyphs of the Material Icons font, or,
// where no glyph of it reads right, with an outline of our own.
#include <optional>
#include <string_view>

namespace orvane::render {

// The glyph that draws a symbol; none for a name the table does not know.
std::optional<char32_t> symbolGlyph(std::string_view systemName);

// The symbols drawn as outlines (shape_paths.hpp draws them).
enum class SymbolOutline {
  fourPointStar,  // the sparkle: four slender points; the font's stars have five and read as
                  // "favourite"
};

// The outline that draws a symbol; none for a symbol drawn with a glyph, or not at all.
std::optional<SymbolOutline> symbolOutline(std::string_view systemName);

// Whether the symbol is drawn at all, by glyph or outline; one that is not takes no room.
inline bool isDrawnSymbol(std::string_view systemName) {
  return symbolGlyph(systemName) || symbolOutline(systemName);
}

}  // namespace orvane::render
