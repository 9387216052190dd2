// The gallery page: one picture per widget and family, each with an image map whose areas are
// tried in the order a tap tries its regions.
#include <gtest/gtest.h>

#include "host/render_gallery_page.hpp"

namespace orvane::host {
namespace {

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
  EXPECT_NE(page.find("usemap=\"#PipelineTriggerWidget-systemMedium\""), std::string::npos);
  const auto link = page.find(
      "<area shape=\"rect\" coords=\"16,43.25,348,73.25\" "
      "href=\"orvane://run-pipeline?name=A%20B&amp;x=&quot;1&quot;\"");
  const auto rest =
      page.find("<area shape=\"rect\" coords=\"0,0,364,170\" href=\"orvane://agents\"");
  ASSERT_NE(link, std::string::npos) << page;
  ASSERT_NE(rest, std::string::npos) << page;
  EXPECT_LT(link, rest);
  EXPECT_NE(page.find("<code>PipelineTriggerWidget</code> &middot; systemMedium"),
            std::string::npos);
}

TEST(GalleryPage, AWidgetWithoutLinksHasAnEmptyMap) {
  GalleryTile tile{"CustomizableWidget",
                   "Custom Widget",
                   catalogue::WidgetFamily::systemSmall,
                   "c.png",
                   {170, 170},
                   {}};
  const std::string page = galleryPage({tile});
  EXPECT_NE(page.find("<map name=\"CustomizableWidget-systemSmall\">\n  </map>"), std::string::npos)
      << page;
  EXPECT_EQ(page.find("<area"), std::string::npos);
}

}  // namespace
}  // namespace orvane::host
