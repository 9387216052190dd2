/*
 * Finds the page's English texts by running regular expressions over its HTML and script, then
 * writes the translated ones as a JSON table. The keys of the table are the texts exactly as
 * pageTexts() extracts them, so the two functions have to be used on the same strings.
 */
#include "web/page_messages.hpp"

#include <algorithm>
#include <regex>

#include "records/json_writer.hpp"

namespace orvane::web {
namespace {

// Keeps the first occurrence, and with it the order.
void addOnce(std::vector<std::string>& texts, std::string text) {
  if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(std::move(text));
}

// The text of a JavaScript string literal's body (the escapes page.js uses: \" \' \\ \n).
std::string unescaped(std::string_view body) {
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (body[i] == '\\' && i + 1 < body.size()) {
      ++i;
      out.push_back(body[i] == 'n' ? '\n' : body[i]);
    } else {
      out.push_back(body[i]);
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> pageTexts(std::string_view indexHtml, std::string_view pageJs) {
  std::vector<std::string> texts;
  const std::string html(indexHtml);
  // <tag ... data-t ...>English</tag>, and data-t-label="English".
  static const std::regex marked(R"re(<[a-zA-Z0-9]+[^>]*\sdata-t(?:\s[^>]*)?>([^<]*)<)re");
  static const std::regex label(R"re(\sdata-t-label="([^"]*)")re");
  // After data-t the pattern accepts only white space or the closing bracket, so data-t-label does
  // not match here. The text ends at the next tag: <h1 data-t>Widgets</h1> gives Widgets.
  for (std::sregex_iterator it(html.begin(), html.end(), marked), end; it != end; ++it) {
    addOnce(texts, (*it)[1].str());
  }
  for (std::sregex_iterator it(html.begin(), html.end(), label), end; it != end; ++it) {
    addOnce(texts, (*it)[1].str());
  }
  const std::string js(pageJs);
  static const std::regex called(R"re(\bt\(\s*(?:"((?:[^"\\]|\\.)*)"|'((?:[^'\\]|\\.)*)'))re");
  // The word boundary keeps calls such as format("x") out. Group 1 holds a double-quoted text and
  // group 2 a single-quoted one.
  for (std::sregex_iterator it(js.begin(), js.end(), called), end; it != end; ++it) {
    addOnce(texts, unescaped((*it)[1].matched ? (*it)[1].str() : (*it)[2].str()));
  }
  return texts;
}

std::string pageMessagesJson(const std::vector<std::string>& texts,
                             const views::Translations& translations) {
  records::JsonWriter w;
  w.beginObject();
  for (const std::string& text : texts) {
    const std::string_view translated = translations.format(text);
    // A text whose translation equals it gets no entry.
    if (translated == text) continue;
    w.key(text).string(translated);
  }
  w.endObject();
  std::string json = w.take();
  std::string safe;
  safe.reserve(json.size());
  for (const char c : json) {
    // In JSON a "<" can stand only inside a string, where the escape means the same character.
    // Left as it is, a translation holding </script> would end the element early.
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe.push_back(c);
    }
  }
  return safe;
}

}  // namespace orvane::web
