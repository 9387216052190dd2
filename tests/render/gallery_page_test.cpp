// The gallery page: one picture per widget and family, each with an image map whose areas are
// tried in the order a tap tries its regions.
#include <gtest/gtest.h>

#include "host/render_gallery_page.hpp"

namespace orvane::host {
namespace {

// Fills GalleryTile values by hand, passes them to galleryPage and searches the returned HTML for
// exact fragments, so no widget is laid out or drawn. The tests cover the order and coordinates of
// the areas, the escaping of every text a tile carries, and a tile without links. Because the
// fragments include attribute order and spacing, a change to the page's markup has to be made here
// too.
TEST(GalleryPage, AreasKeepTheTapOrderAndTextIsEscaped) {
  GalleryTile tile{"PipelineTriggerWidget",
                   "Pipelines",
                   catalogue::WidgetFamily::systemMedium,
                   "PipelineTriggerWidget-systemMedium.png",
                   {364, 170},
                   {{{16, 43.25, 332, 30}, "orvane://run-pipeline?name=A%20B&x=\"1\""},
                    {{0, 0, 364, 170}, "orvane://agents"}}};
  const std::string page = galleryPage({tile});
  EXPECT_NE(page.find("<img src=\"PipelineTriggerWidget-systemMedium.png\" width=\"364\" "
                      "height=\"170\""),
            std::string::npos)
      << page;
  // The name after the hash is made of the kind and the family, and must equal the name of the map
  // element for the browser to connect them.
  EXPECT_NE(page.find("usemap=\"#PipelineTriggerWidget-systemMedium\""), std::string::npos);
  // A link's rectangle is x, y, width and height, but a rect area takes left, top, right and
  // bottom: 16 + 332 = 348 and 43.25 + 30 = 73.25.
  const auto link = page.find(
      "<area shape=\"rect\" coords=\"16,43.25,348,73.25\" "
      "href=\"orvane://run-pipeline?name=A%20B&amp;x=&quot;1&quot;\"");
  const auto rest =
      page.find("<area shape=\"rect\" coords=\"0,0,364,170\" href=\"orvane://agents\"");
  ASSERT_NE(link, std::string::npos) << page;
  ASSERT_NE(rest, std::string::npos) << page;
  // The second link covers the whole tile, the first one included. A browser takes the first area
  // that holds the point, so with the order reversed the row's link could not be reached.
  EXPECT_LT(link, rest);
  EXPECT_NE(page.find("<code>PipelineTriggerWidget</code> &middot; systemMedium"),
            std::string::npos);
}

TEST(GalleryPage, EveryMarkupCharacterIsEscapedWhereverTextIsWritten) {
  GalleryTile tile{"K<i>'s",
                   "Mine <b>&</b> 'yours' \"ours\"",
                   catalogue::WidgetFamily::systemSmall,
                   "it's <1>.png",
                   {170, 170},
                   {{{0, 0, 170, 170}, "orvane://x?a=<b>&c='d'&e=\"f\""}}};
  const std::string page = galleryPage({tile});
  const std::string kind = "K&lt;i&gt;&#39;s";
  const std::string url = "orvane://x?a=&lt;b&gt;&amp;c=&#39;d&#39;&amp;e=&quot;f&quot;";
  // The element type is written out because the list mixes string literals with std::string
  // values.
  for (const std::string& expected : std::vector<std::string>{
           "<figure data-kind=\"" + kind + "\"",
           "<img src=\"it&#39;s &lt;1&gt;.png\"",
           "alt=\"Mine &lt;b&gt;&amp;&lt;/b&gt; &#39;yours&#39; &quot;ours&quot;, systemSmall\"",
           "usemap=\"#" + kind + "-systemSmall\"",
           "<map name=\"" + kind + "-systemSmall\">",
           "href=\"" + url + "\" alt=\"" + url + "\" title=\"" + url + "\">",
           "<figcaption><code>" + kind + "</code>",
       }) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n" << page;
  }
  // Nothing of the texts is left unescaped anywhere on the page.
  for (const char* raw : {"<i>", "<b>", "'s", "'d'", "<1>", "'yours'", "\"ours\"", "\"f\""}) {
    // Each fragment holds a letter or digit of the tile's texts, since bare quotes and angle
    // brackets also occur in the page's own markup.
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  }
}

TEST(GalleryPage, AWidgetWithoutLinksHasAnEmptyMap) {
  GalleryTile tile{"CustomizableWidget",
                   "Custom Widget",
                   catalogue::WidgetFamily::systemSmall,
                   "c.png",
                   {170, 170},
                   {}};
  const std::string page = galleryPage({tile});
  // The map is still written, with only a line break and indentation between its tags.
  EXPECT_NE(page.find("<map name=\"CustomizableWidget-systemSmall\">\n  </map>"), std::string::npos)
      << page;
  EXPECT_EQ(page.find("<area"), std::string::npos);
}

}  // namespace
}  // namespace orvane::host
