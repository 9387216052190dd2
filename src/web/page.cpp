/*
 * Hands out the compiled-in page files, with the token written into a copy of the HTML.
 */
#include "web/page.hpp"

#include <stdexcept>

#include "web/page_files.hpp"

namespace orvane::web {
namespace {
constexpr std::string_view kTokenMark = "@TOKEN@";
}  // namespace

std::string pageWithToken(std::string_view token) {
  std::string page(page_files::kIndexHtml);
  const auto at = page.find(kTokenMark);
  // Throws rather than hand out a page without its token.
  if (at == std::string::npos) throw std::logic_error("the page has no place for the token");
  // Only the first mark is replaced.
  page.replace(at, kTokenMark.size(), token);
  return page;
}

std::string_view pageStyle() {
  return page_files::kPageCss;
}

std::string_view pageScript() {
  return page_files::kPageJs;
}

}  // namespace orvane::web
