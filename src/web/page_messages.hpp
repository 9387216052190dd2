#pragma once
// The page's texts in the person's language: every text the page shows is English in its files
// (page.js passes it to t(), index.html marks it with data-t, or data-t-label for an aria-label),
// and the page is handed, with the language's tag, a table from each English text to its
// translation, looked up in the host's message catalogues.
#include <string>
#include <string_view>
#include <vector>

#include "views/localization.hpp"

namespace orvane::web {

// Every English text of the page, in the order its files give them, each once.
std::vector<std::string> pageTexts(std::string_view indexHtml, std::string_view pageJs);

// `{"English": "translation", ...}` for the texts `translations` translate, safe inside a script
// element (every "<" written as \u003c).
std::string pageMessagesJson(const std::vector<std::string>& texts,
                             const views::Translations& translations);

}  // namespace orvane::web
