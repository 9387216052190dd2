/*
 * Draws the widgets that have both a snapshot and a content function, once for each supported
 * family, then writes a page of the pictures. The entry goes through content into one layout, and
 * that layout gives the tile its size, its tap regions and the PNG, so the page's areas match the
 * drawing.
 */
#include "host/render_gallery.hpp"

#include "host/render_files.hpp"
#include "host/render_gallery_page.hpp"
#include "render/render.hpp"
#include "views/localization.hpp"

namespace orvane::host {

void writeGallery(EntryKind kind, const catalogue::HostEnvironment& env,
                  const std::filesystem::path& folder, double scale) {
  makeOutputFolder(folder);
  const render::Typesetter typesetter;
  std::vector<GalleryTile> tiles;
  for (const catalogue::OrvaneWidgetDefinition& widget : catalogue::OrvaneWidgets()) {
    if (!widget.snapshot || !widget.content) continue;  // not joined to a provider and view yet
    for (const catalogue::WidgetFamily family : widget.supportedFamilies) {
      const catalogue::TimelineContext context{family, false};
      const auto entry = entryFor(widget, kind, context, env);
      const auto layout =
          render::layoutWidget(widget.content(entry, family, env), family, typesetter);
      GalleryTile tile{widget.kind,
                       std::string(views::activeTranslations().format(widget.displayName)),
                       family,
                       widget.kind + "-" + std::string(catalogue::familyName(family)) + ".png",
                       layout.geometry.size,
                       render::tapRegions(layout)};
      // Scale changes only the pixels: at 2, a tile 100 points wide becomes a 200-pixel picture
      // that the page still shows at width 100.
      writeOutputFile(folder / tile.file,
                      render::encodeWidget(layout, render::ImageFormat::png, scale));
      tiles.push_back(std::move(tile));
    }
  }
  // Written last, so a picture that fails leaves no new index behind.
  writeOutputFile(folder / "index.html", galleryPage(tiles));
}

}  // namespace orvane::host
