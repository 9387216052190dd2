// Any text: where the syntax reader finds the first byte that is not JSON, the parser refuses the
// text, and where it finds none, the parser takes it. Its positions lie within the text.
#include <simdjson.h>

#include <algorithm>
#include <string>

#include "fuzz/property_check.hpp"
#include "records/json_syntax.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const std::string text(reinterpret_cast<const char*>(data), size);
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  const bool accepted = parser.parse(text).get(root) == simdjson::SUCCESS;
  const auto at = records::firstSyntaxError(text);
  if (accepted == at.has_value()) {
    fuzzing::fail(accepted ? "a text the parser takes has a syntax error"
                           : "a text the parser refuses has no syntax error",
                  text.substr(0, 200));
  }
  if (at) {
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (at->line < 1 || at->line > lines || at->column < 1 || at->column > size + 1) {
      fuzzing::fail("the position lies outside the text", text.substr(0, 200));
    }
  }
  return 0;
}
