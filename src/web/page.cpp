/*
 * Builds the page by replacing three marks in the compiled-in HTML, and hands out the style and
 * script as they are. The texts to translate are collected from the untouched files, not from the
 * page being filled.
 */
#include "web/page.hpp"

#include <stdexcept>

#include "host/catalogues.hpp"
#include "web/page_files.hpp"
#include "web/page_messages.hpp"

namespace orvane::web {
namespace {

// Puts `text` where `mark` stands in the page.
void fill(std::string& page, std::string_view mark, std::string_view text) {
  // Only the first occurrence is replaced.
  const auto at = page.find(mark);
  if (at == std::string::npos) {
    throw std::logic_error("the page has no place for " + std::string(mark));
  }
  page.replace(at, mark.size(), text);
}

}  // namespace

std::string pageWithToken(std::string_view token) {
  std::string page(page_files::kIndexHtml);
  fill(page, "@TOKEN@", token);
  fill(page, "@LANG@", host::installedLanguage());
  // Filled last, so nothing in the table is searched for another mark.
  fill(page, "@MESSAGES@",
       pageMessagesJson(pageTexts(page_files::kIndexHtml, page_files::kPageJs),
                        views::activeTranslations()));
  return page;
}

std::string_view pageStyle() {
  return page_files::kPageCss;
}

std::string_view pageScript() {
  return page_files::kPageJs;
}

}  // namespace orvane::web
