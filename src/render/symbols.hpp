#pragma once
// System symbol names, as the views use them, drawn with glyphs of the Material Icons font.
#include <optional>
#include <string_view>

namespace orvane::render {

// The glyph that draws a symbol; none for a name the table does not know (it draws nothing).
std::optional<char32_t> symbolGlyph(std::string_view systemName);

}  // namespace orvane::render
