/*
 * Builds the gallery page as one string: a fixed head, a figure for each tile in the order given,
 * and a fixed tail. A figure holds the picture, an image map with one area for each tap region,
 * and a caption. Kinds, names, files and URLs pass through escaped, while numbers pass through
 * coordinate.
 */
#include "host/render_gallery_page.hpp"

#include <cmath>
#include <cstdio>

namespace orvane::host {
namespace {

// Works on single characters of the input and never rereads its output, so an ampersand it has
// added is not escaped again. Both quote characters are replaced, which lets the result stand
// inside an attribute.
std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Gives at most two decimals without trailing zeros: 12.5 is printed as "12.50" and becomes
// "12.5", and 100 is printed as "100.00" and becomes "100".
std::string coordinate(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", std::round(v * 100) / 100);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Kind and family together keep the maps of one widget's several families apart on the page.
std::string mapName(const GalleryTile& tile) {
  return tile.kind + "-" + std::string(catalogue::familyName(tile.family));
}

constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Orvane widgets</title>
<style>
  body { background: #2b2b2e; color: #e8e8ed; font: 14px/1.4 Inter, system-ui, sans-serif; margin: 32px; }
  h1 { font-size: 20px; font-weight: 600; }
  main { display: flex; flex-wrap: wrap; gap: 32px; align-items: flex-start; }
  figure { margin: 0; }
  figcaption { margin-top: 8px; font-size: 12px; color: #a1a1a6; }
  figcaption code { color: #e8e8ed; }
  img { display: block; }
</style>
</head>
<body>
<h1>Orvane widgets</h1>
<main>
)";

constexpr std::string_view kTail = R"(</main>
</body>
</html>
)";

}  // namespace

std::string galleryPage(const std::vector<GalleryTile>& tiles) {
  std::string html(kHead);
  for (const GalleryTile& tile : tiles) {
    // Used for both usemap and the map's name; the browser links picture and areas only when the
    // two agree.
    const std::string name = escaped(mapName(tile));
    const std::string family(catalogue::familyName(tile.family));
    html += "<figure data-kind=\"" + escaped(tile.kind) + "\" data-family=\"" + family + "\">\n";
    html += "  <img src=\"" + escaped(tile.file) + "\" width=\"" + coordinate(tile.size.width) +
            "\" height=\"" + coordinate(tile.size.height) + "\" alt=\"" +
            escaped(tile.displayName) + ", " + family + "\" usemap=\"#" + name + "\">\n";
    html += "  <map name=\"" + name + "\">\n";
    for (const render::TapRegion& region : tile.regions) {
      const render::Rect& a = region.area;
      html += "    <area shape=\"rect\" coords=\"" + coordinate(a.minX()) + "," +
              coordinate(a.minY()) + "," + coordinate(a.maxX()) + "," + coordinate(a.maxY()) +
              "\" href=\"" + escaped(region.url) + "\" alt=\"" + escaped(region.url) +
              "\" title=\"" + escaped(region.url) + "\">\n";
    }
    html += "  </map>\n";
    html += "  <figcaption><code>" + escaped(tile.kind) + "</code> &middot; " + family +
            "</figcaption>\n";
    html += "</figure>\n";
  }
  html += kTail;
  return html;
}

}  // namespace orvane::host
